#pragma once

#include <chrono>
#include <cstdint>

#include "file/byte_span.hpp"
#include "image/pgs_segment.hpp"

namespace cuesift {

// The segments of a bare PGS file (.sup, as stored on disc): each one behind a "PG" header with
// its presentation and decoding times at 90 kHz.
class sup_reader {
public:
    explicit sup_reader(byte_span file) noexcept : rest_(file) {}

    // The next segment and its presentation time; false at the end. Bytes that hold no header
    // are passed over up to the next one and counted.
    bool next(pgs_segment& out, std::chrono::nanoseconds& time) noexcept;

    std::uint64_t skipped_bytes() const noexcept { return skipped_; }

    // Whether a file starts as a .sup does.
    static bool starts_sup(byte_span file) noexcept;

private:
    byte_span rest_;
    std::uint64_t skipped_ = 0;
};

}  // namespace cuesift
