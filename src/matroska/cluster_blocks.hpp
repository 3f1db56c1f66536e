#pragma once

#include "file/byte_span.hpp"
#include "matroska/cluster_children.hpp"
#include "matroska/frame.hpp"

namespace matroska {

using cuesift::byte_span;

// One block of a Cluster as stored: a SimpleBlock, or the Block of a BlockGroup.
struct stored_block {
    byte_span data;
    bool simple_block = false;
    byte_span group;  // the data of the BlockGroup holding a Block; empty for a SimpleBlock
};

// The blocks of one Cluster, in stored order, as far as the Cluster reaches (see cluster_children).
class cluster_blocks {
public:
    cluster_blocks() noexcept = default;
    explicit cluster_blocks(const cluster_location& cluster) noexcept : children_(cluster) {}

    // The next block; false at the Cluster's end.
    bool next(stored_block& out) noexcept;

    // Where the Cluster stopped early, and what follows; empty when it ran to its end.
    byte_span following() const noexcept { return children_.following(); }

private:
    cluster_children children_;
};

}  // namespace matroska
