#pragma once

#include <cstdint>

#include "file/access_advice.hpp"
#include "file/mapped_file.hpp"

namespace cuesift {

// Advice on reading the bytes of one mapped file; spans given to it lie inside its mapping.
class mapped_file_advice final : public access_advice {
public:
    explicit mapped_file_advice(const mapped_file& file) noexcept : file_(file) {}

    void read_sparsely() const override { file_.advise_random(); }
    void read_in_order() const override { file_.advise_normal(); }
    void will_need(byte_span bytes) const override {
        if (bytes.empty()) return;
        file_.will_need(offset_of(bytes), bytes.size());
    }
    bool in_memory(byte_span bytes) const override {
        return bytes.empty() || file_.resident(offset_of(bytes), bytes.size());
    }

private:
    std::uint64_t offset_of(byte_span bytes) const noexcept {
        return static_cast<std::uint64_t>(bytes.data() - file_.data());
    }
    const mapped_file& file_;
};

}  // namespace cuesift
