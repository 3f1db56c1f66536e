/*
 * Walks a span of "PG" headers, each followed by one segment. next() moves forward a byte at a
 * time until header_at accepts the front, then lets next_pgs_segment cut the segment off and goes
 * on from what remains.
 */
#include "image/sup_reader.hpp"

#include "image/picture_units.hpp"

namespace cuesift {

namespace {

constexpr std::uint64_t header_size = 10;  // "PG", presentation time, decoding time

bool is_kind(std::uint8_t kind) noexcept {
    return kind == pgs_palette_definition || kind == pgs_object_definition ||
           kind == pgs_presentation_composition || kind == pgs_window_definition ||
           kind == pgs_end_of_display_set;
}

// A header whose segment is whole at the start of rest.
bool header_at(byte_span rest) noexcept {
    return rest.size() >= header_size + 3 && rest[0] == 'P' && rest[1] == 'G' &&
           is_kind(rest[header_size]) &&
           rest.size() - header_size - 3 >= pgs_u16(rest, header_size + 1);
}

}  // namespace

bool sup_reader::starts_sup(byte_span file) noexcept { return header_at(file); }

bool sup_reader::next(pgs_segment& out, std::chrono::nanoseconds& time) noexcept {
    while (!rest_.empty() && !header_at(rest_)) {
        rest_ = rest_.drop(1);
        ++skipped_;
    }
    if (rest_.empty()) return false;
    // The 32-bit time comes in two halves, high half first; the decoding time after it is not
    // used.
    const std::uint64_t ticks = std::uint64_t{pgs_u16(rest_, 2)} << 16 | pgs_u16(rest_, 4);
    time = ticks_90khz(ticks);
    byte_span segment = rest_.drop(header_size);
    // This cannot fail here: header_at has already found the whole segment behind the header.
    next_pgs_segment(segment, out);
    rest_ = segment;
    return true;
}

}  // namespace cuesift
