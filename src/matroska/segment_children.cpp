#include "matroska/segment_children.hpp"

#include <optional>

#include "matroska/cluster_blocks.hpp"

namespace matroska {

bool starts_top_level_element(byte_span rest) noexcept {
    const auto header = read_element_header(rest);
    if (!header || !is_top_level_id(header->id)) return false;
    return header->unknown_size || header->declared_size <= rest.size() - header->header_length;
}

namespace {

// A header that cannot be read, or one of an element unknown at this level that claims more than
// the Segment holds: damage or junk, not an element to step over by its size.
bool readable_child(const std::optional<element_header>& header, byte_span rest) noexcept {
    if (!header) return false;
    if (is_top_level_id(header->id) || header->id == void_id || header->id == crc_32_id) return true;
    return header->unknown_size || header->declared_size <= rest.size() - header->header_length;
}

}  // namespace

bool segment_children::next(segment_child& out) noexcept {
    if (rest_.empty()) return false;
    auto header = read_element_header(rest_);
    if (!readable_child(header, rest_)) {
        // Every top-level id is four bytes long and starts with a byte of 0x10 to 0x1F.
        std::uint64_t offset = 1;
        while (offset < rest_.size() &&
               ((rest_[offset] & 0xF0) != 0x10 || !starts_top_level_element(rest_.drop(offset)))) {
            ++offset;
        }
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
    out.child = *read_element(rest_);
    return true;
}

}  // namespace matroska
