#pragma once

#include "matroska/block_frames.hpp"
#include "matroska/cluster_blocks.hpp"
#include "matroska/frame.hpp"
#include "matroska/segment_children.hpp"

namespace matroska {

// Every frame of a Segment in stored order: each Cluster among the Segment's children, each
// block of it, each frame of its lacing. Elements between Clusters are stepped over by their
// headers alone.
class segment_walk final : public frame_source {
public:
    explicit segment_walk(byte_span segment_data) noexcept
        : children_(segment_data), segment_end_(segment_data.data() + segment_data.size()) {}

    bool next(frame& out) override;
    const skipped_bytes& skipped() const noexcept override { return children_.skipped(); }
    bool reads_whole_segment() const noexcept override { return true; }

private:
    bool next_block();
    bool enter_next_cluster();

    segment_children children_;
    const std::uint8_t* segment_end_;
    cluster_location cluster_;
    cluster_blocks blocks_;
    block_frames frames_;
};

}  // namespace matroska
