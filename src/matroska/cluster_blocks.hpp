#pragma once

#include "matroska/byte_span.hpp"
#include "matroska/element_ids.hpp"

namespace matroska {

// One block of a Cluster as stored: a SimpleBlock, or the Block of a BlockGroup.
struct stored_block {
    byte_span data;
    bool simple_block = false;
    byte_span group;  // the data of the BlockGroup holding a Block; empty for a SimpleBlock
};

// The blocks of one Cluster, in stored order. A top-level element met among its children ends
// it: that is how a Cluster of unknown size (whose data runs to the end of the Segment) ends, and
// how one whose size field was damaged gives back the Clusters it swallowed.
class cluster_blocks {
public:
    cluster_blocks() noexcept = default;
    explicit cluster_blocks(byte_span cluster_data) noexcept : rest_(cluster_data) {}

    // The next block; false at the Cluster's end. A child whose header cannot be read ends the
    // Cluster: the rest of it is lost.
    bool next(stored_block& out) noexcept;

    // Where the Cluster stopped early: the top-level element that ended it, and what follows;
    // empty when it ran to its end.
    byte_span following() const noexcept { return following_; }

private:
    byte_span rest_;
    byte_span following_;
};

// Elements that stand only at the Segment's top level: meeting one ends a Cluster of unknown size.
bool is_top_level_id(element_id id) noexcept;

}  // namespace matroska
