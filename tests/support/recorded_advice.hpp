#pragma once

// An access_advice that keeps what it was told, in order.

#include <algorithm>
#include <string>
#include <vector>

#include "file/access_advice.hpp"

namespace matroska::test {

using cuesift::access_advice;
using cuesift::byte_span;

class recorded_advice final : public access_advice {
public:
    struct call {
        char kind;  // 's': read sparsely, 'o': read in order, 'w': will need, 'm': in memory?
        byte_span bytes;
    };

    void read_sparsely() const override { calls.push_back({'s', {}}); }
    void read_in_order() const override { calls.push_back({'o', {}}); }
    void will_need(byte_span bytes) const override { calls.push_back({'w', bytes}); }
    bool in_memory(byte_span) const override {
        calls.push_back({'m', {}});
        return resident;
    }

    // The kinds of the calls that advise, a run of one kind written once: "swo".
    std::string kinds() const {
        std::string out;
        for (const call& c : calls) {
            if (c.kind != 'm' && (out.empty() || out.back() != c.kind)) out += c.kind;
        }
        return out;
    }

    // Whether a will-need range covers the byte.
    bool advised(const std::uint8_t* byte) const {
        return std::any_of(calls.begin(), calls.end(), [&](const call& c) {
            return c.kind == 'w' && byte >= c.bytes.data() && byte < c.bytes.data() + c.bytes.size();
        });
    }

    bool resident = false;  // the answer to in_memory
    mutable std::vector<call> calls;
};

}  // namespace matroska::test
