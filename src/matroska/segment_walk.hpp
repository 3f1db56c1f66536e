#pragma once

#include <cstdint>
#include <vector>

#include "matroska/block.hpp"
#include "matroska/cluster_blocks.hpp"
#include "matroska/frame.hpp"

namespace matroska {

// Every frame of a Segment in stored order: each Cluster among the Segment's children, each
// block of it, each frame of its lacing. Elements between Clusters are stepped over by their
// headers alone.
class segment_walk final : public frame_source {
public:
    explicit segment_walk(byte_span segment_data) noexcept : segment_rest_(segment_data) {}

    bool next(frame& out) override;

private:
    bool next_block();
    bool enter_next_cluster();

    byte_span segment_rest_;
    cluster_location cluster_;
    cluster_blocks blocks_;
    block_header header_;
    std::optional<std::uint64_t> duration_;
    byte_span frame_rest_;
    std::vector<std::uint64_t> frame_sizes_;  // reused from block to block
    std::size_t frame_index_ = 0;
};

}  // namespace matroska
