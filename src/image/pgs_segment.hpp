#pragma once

#include <cstdint>

#include "file/byte_span.hpp"

namespace cuesift {

// The segment kinds of a PGS display set.
inline constexpr std::uint8_t pgs_palette_definition = 0x14;
inline constexpr std::uint8_t pgs_object_definition = 0x15;
inline constexpr std::uint8_t pgs_presentation_composition = 0x16;
inline constexpr std::uint8_t pgs_window_definition = 0x17;
inline constexpr std::uint8_t pgs_end_of_display_set = 0x80;

// One segment: its kind and its data.
struct pgs_segment {
    std::uint8_t kind = 0;
    byte_span data;
};

// The next segment of a display set as Matroska stores it (kind, 16-bit size, data, one after
// another); false when none is left or what is left is too short for the size it claims.
bool next_pgs_segment(byte_span& rest, pgs_segment& out) noexcept;

// Big-endian fields of a segment's data; the caller checks the length first.
inline std::uint32_t pgs_u16(byte_span data, std::uint64_t at) noexcept {
    return static_cast<std::uint32_t>(data[at]) << 8 | data[at + 1];
}
inline std::uint32_t pgs_u24(byte_span data, std::uint64_t at) noexcept {
    return static_cast<std::uint32_t>(data[at]) << 16 | pgs_u16(data, at + 1);
}

}  // namespace cuesift
