#pragma once

// An access_advice that keeps what it was told, in order.

#include <algorithm>
#include <string>
#include <vector>

#include "matroska/access_advice.hpp"

namespace matroska::test {

class recorded_advice final : public access_advice {
public:
    struct call {
        char kind;  // 's': read sparsely, 'o': read in order, 'w': will need
        byte_span bytes;
    };

    void read_sparsely() const override { calls.push_back({'s', {}}); }
    void read_in_order() const override { calls.push_back({'o', {}}); }
    void will_need(byte_span bytes) const override { calls.push_back({'w', bytes}); }

    // The kinds of the calls, a run of one kind written once: "swo".
    std::string kinds() const {
        std::string out;
        for (const call& c : calls) {
            if (out.empty() || out.back() != c.kind) out += c.kind;
        }
        return out;
    }

    // Whether a will-need range covers the byte.
    bool advised(const std::uint8_t* byte) const {
        return std::any_of(calls.begin(), calls.end(), [&](const call& c) {
            return c.kind == 'w' && byte >= c.bytes.data() && byte < c.bytes.data() + c.bytes.size();
        });
    }

    mutable std::vector<call> calls;
};

}  // namespace matroska::test
