#pragma once

#include <optional>

#include "file/byte_span.hpp"
#include "matroska/ebml.hpp"
#include "matroska/element_levels.hpp"
#include "matroska/frame.hpp"

namespace matroska {

using cuesift::byte_span;

// One child of a Cluster; the span advances past it. One of unknown size ends where an element
// that cannot be its child begins: a BlockGroup at the first element that is not one of its
// children; any other at the next top-level element, since a block's bytes are data that no
// element can be told from but by the four-byte id of a top-level one. Either way it ends at its
// parent's end at the latest.
std::optional<element> read_cluster_child(byte_span& rest) noexcept;

// The first Block of a BlockGroup, its children read as read_cluster_child reads a block.
std::optional<element> block_of_group(const element& group) noexcept;

// The children of one Cluster in stored order, as far as the Cluster reaches. A top-level element
// or bytes that cannot be read end any Cluster: that is how a Cluster of unknown size (whose data
// runs to the end of the Segment) ends, and how one whose size field was damaged gives back the
// Clusters it swallowed. An element that has no place in a Cluster ends one of unknown size; in
// one of known size it is stepped over only when its size is known, it fits, and what follows it
// has a place there, and otherwise ends the Cluster as damage.
class cluster_children {
public:
    cluster_children() noexcept = default;
    explicit cluster_children(const cluster_location& cluster) noexcept
        : rest_(cluster.data), open_ended_(cluster.open_ended) {}

    // The next child; false where the Cluster ends. Inline for the child nearly every one is: a
    // block or Timestamp of known size.
    bool next(element& out) noexcept {
        if (rest_.empty()) return false;
        const auto header = read_element_header(rest_);
        if (!header || header->unknown_size || !is_cluster_child_id(header->id)) {
            return next_of_another_kind(header, out);
        }
        const byte_span after_header = rest_.drop(header->header_length);
        out = element{header->id, after_header.first(header->declared_size)};
        rest_ = after_header.drop(out.data.size());
        return true;
    }

    // Where the Cluster ended before its data did: the element or the unreadable bytes that ended
    // it, and what follows; empty when it ran to the end of its data.
    byte_span following() const noexcept { return following_; }

    // What is left to read: the next child starts there, if the Cluster goes on.
    byte_span rest() const noexcept { return rest_; }

private:
    // Any other child, or the end of the Cluster.
    bool next_of_another_kind(const std::optional<element_header>& header, element& out) noexcept;

    byte_span rest_;
    byte_span following_;
    bool open_ended_ = false;
};

}  // namespace matroska
