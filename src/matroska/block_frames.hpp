#pragma once

#include <cstdint>
#include <vector>

#include "matroska/block.hpp"
#include "matroska/cluster_blocks.hpp"
#include "matroska/frame.hpp"

namespace matroska {

// The frames of one stored block at a time, in lace order.
class block_frames {
public:
    // Starts on a block of the given Cluster; false, and no frame, when its lacing cannot be read.
    bool start(const stored_block& block, const cluster_location& cluster);
    // The block's next frame; false after its last.
    bool next(frame& out);

private:
    cluster_location cluster_;
    block_header header_;
    byte_span group_;
    byte_span rest_;
    std::vector<std::uint64_t> sizes_;  // reused from block to block
    std::size_t index_ = 0;
};

}  // namespace matroska
