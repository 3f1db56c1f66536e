#include "matroska/segment_children.hpp"

#include <optional>

#include "matroska/element_levels.hpp"

namespace matroska {
namespace {

// Every Segment-level id but those of Void and CRC-32 is four bytes long, so at least this.
constexpr element_id smallest_four_byte_id = 0x10000000;

bool is_global_id(element_id id) noexcept { return id == void_id || id == crc_32_id; }

bool has_place_in_segment(byte_span rest) noexcept {
    const auto header = read_element_header(rest);
    return header && (is_global_id(header->id) || starts_top_level_element(rest));
}

// Whether the header at the start of `rest` can start a child of the Segment. A Void, a CRC-32 or
// an element unknown at this level is taken only when it fits and what follows it has a place
// here; otherwise, as when its id is shorter than four bytes, it is a piece of something else read
// out of place, and its size would swallow what follows.
bool readable_child(const std::optional<element_header>& header, byte_span rest) noexcept {
    if (!header) return false;
    if (is_top_level_id(header->id)) return true;
    if (!is_global_id(header->id) && header->id < smallest_four_byte_id) return false;
    if (header->unknown_size) return true;
    const byte_span after_header = rest.drop(header->header_length);
    if (header->declared_size > after_header.size()) return false;
    const byte_span next = after_header.drop(header->declared_size);
    return next.empty() || has_place_in_segment(next);
}

// The data of a child of unknown size other than a Cluster, whose children are not known here: up
// to the first top-level element among its descendants (stepping into each of unknown size), or
// to bytes that cannot be read.
byte_span open_ended_data(byte_span after_header) noexcept {
    byte_span rest = after_header;
    for (auto header = read_element_header(rest); header && !is_top_level_id(header->id);
         header = read_element_header(rest)) {
        rest = rest.drop(header->header_length);
        if (!header->unknown_size) rest = rest.drop(header->declared_size);
    }
    return after_header.first(after_header.size() - rest.size());
}

}  // namespace

bool segment_children::next(segment_child& out) noexcept {
    if (rest_.empty()) return false;
    auto header = read_element_header(rest_);
    if (!readable_child(header, rest_)) {
        const std::uint64_t offset = next_top_level_element(rest_, 1);
        // Nothing readable follows: the walk ends, as it would at a cut, and nothing was lost.
        if (offset == rest_.size()) {
            rest_ = {};
            return false;
        }
        if (skipped_.stretches == 0) skipped_.first = rest_.data();
        ++skipped_.stretches;
        skipped_.total += offset;
        rest_ = rest_.drop(offset);
        header = read_element_header(rest_);
    }
    out.at = rest_;
    out.header = *header;
    if (header->unknown_size && header->id != cluster_id) {
        const byte_span data = open_ended_data(rest_.drop(header->header_length));
        out.child = element{header->id, data};
        rest_ = rest_.drop(header->header_length).drop(data.size());
        return true;
    }
    out.child = *read_element(rest_);
    return true;
}

}  // namespace matroska
