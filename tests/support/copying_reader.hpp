#pragma once

// A piece_reader that copies, as the mapped file's reader does, and spoils its previous copy at
// each read, so that bytes used after the next read show as 0xEE instead of the file's.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "file/piece_reader.hpp"

namespace matroska::test {

using cuesift::byte_span;
using cuesift::piece_reader;

class copying_reader final : public piece_reader {
public:
    byte_span read(byte_span piece) override {
        if (copy_.size() < piece.size()) copy_.resize(piece.size());
        std::fill(copy_.begin(), copy_.end(), std::uint8_t{0xEE});
        std::copy(piece.data(), piece.data() + piece.size(), copy_.begin());
        piece_ = piece;
        return {copy_.data(), piece.size()};
    }

    // Where a byte of the latest copy lies among the file's bytes.
    const std::uint8_t* in_file(const std::uint8_t* copied) const {
        return piece_.data() + (copied - copy_.data());
    }

private:
    std::vector<std::uint8_t> copy_;
    byte_span piece_;
};

}  // namespace matroska::test
