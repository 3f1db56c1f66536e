#pragma once

#include <cstdint>
#include <optional>

#include "file/byte_span.hpp"
#include "matroska/cluster_children.hpp"
#include "matroska/index/cue_points.hpp"

namespace matroska {

using cuesift::byte_span;

// Finds the BlockGroup that holds a Block a cue points at, reading the Cluster's children in order
// as the walk does, in place: only files whose cues point inside groups come here. Targets come in
// file order, so each Cluster is read once however many of its Blocks are cued.
class block_group_finder {
public:
    // The relative position of the child of the target's Cluster that holds the target; nothing
    // when the walk reads no child there (the Cluster ends first), or when an earlier target was
    // found in the same child: the walk reads only the first Block of a BlockGroup. The Cluster's
    // data is where the locator found it: its header is not read again, as the file may have
    // changed since (what the children say then is checked against the locator's copy).
    std::optional<std::uint64_t> child_holding(const cue_target& target, byte_span cluster_data);

private:
    std::uint64_t cluster_position_ = UINT64_MAX;
    byte_span cluster_data_;
    cluster_children children_;
    std::uint64_t next_child_ = 0;  // the relative position of the next child to read
};

}  // namespace matroska
