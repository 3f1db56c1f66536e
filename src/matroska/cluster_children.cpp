#include "matroska/cluster_children.hpp"

namespace matroska {
namespace {

// The element whose header was read at the start of `rest`, its data ending `length` bytes after
// the header; the span advances past it.
element take(byte_span& rest, const element_header& header, std::uint64_t length) noexcept {
    const byte_span after_header = rest.drop(header.header_length);
    const byte_span data = after_header.first(length);
    rest = after_header.drop(data.size());
    return element{header.id, data};
}

// A child of unknown size that holds bytes (or children not known here): up to the next
// top-level element.
element take_up_to_top_level(byte_span& rest, const element_header& header) noexcept {
    const byte_span after_header = rest.drop(header.header_length);
    return take(rest, header, next_top_level_element(after_header, 0));
}

std::optional<element> read_block_group_child(byte_span& rest) noexcept {
    const auto header = read_element_header(rest);
    if (!header) return std::nullopt;
    if (header->unknown_size) return take_up_to_top_level(rest, *header);
    return take(rest, *header, header->declared_size);
}

// A BlockGroup of unknown size: its children, up to the first element that cannot be one.
element take_block_group(byte_span& rest, const element_header& header) noexcept {
    const byte_span after_header = rest.drop(header.header_length);
    byte_span children = after_header;
    for (auto next = read_element_header(children); next && is_block_group_child_id(next->id);
         next = read_element_header(children)) {
        read_block_group_child(children);
    }
    return take(rest, header, after_header.size() - children.size());
}

element read_child(byte_span& rest, const element_header& header) noexcept {
    if (!header.unknown_size) return take(rest, header, header.declared_size);
    if (header.id == block_group_id) return take_block_group(rest, header);
    return take_up_to_top_level(rest, header);
}

bool has_place_in_cluster(byte_span rest) noexcept {
    const auto header = read_element_header(rest);
    return header && (is_cluster_child_id(header->id) || is_top_level_id(header->id));
}

// Whether the header at the start of `rest` ends the Cluster it stands in, rather than starting
// one of its children.
bool ends_cluster(const std::optional<element_header>& header, byte_span rest,
                  bool open_ended) noexcept {
    if (!header || is_top_level_id(header->id)) return true;
    if (is_cluster_child_id(header->id)) return false;
    // An element that has no place in a Cluster ends one of unknown size. In one of known size it
    // is stepped over only when its size is known, it fits, and what follows it has a place there:
    // otherwise it is a piece of something else read out of place, whose size would swallow what
    // follows.
    if (open_ended || header->unknown_size) return true;
    const byte_span after_header = rest.drop(header->header_length);
    if (header->declared_size > after_header.size()) return true;
    const byte_span next = after_header.drop(header->declared_size);
    return !next.empty() && !has_place_in_cluster(next);
}

}  // namespace

std::optional<element> read_cluster_child(byte_span& rest) noexcept {
    const auto header = read_element_header(rest);
    if (!header) return std::nullopt;
    return read_child(rest, *header);
}

std::optional<element> block_of_group(const element& group) noexcept {
    byte_span rest = group.data;
    while (const auto child = read_block_group_child(rest)) {
        if (child->id == block_id) return child;
    }
    return std::nullopt;
}

bool cluster_children::next_of_another_kind(const std::optional<element_header>& header,
                                            element& out) noexcept {
    if (ends_cluster(header, rest_, open_ended_)) {
        following_ = rest_;
        rest_ = {};
        return false;
    }
    out = read_child(rest_, *header);
    return true;
}

}  // namespace matroska
