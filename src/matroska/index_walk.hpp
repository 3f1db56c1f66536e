#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "matroska/block_frames.hpp"
#include "matroska/cue_points.hpp"
#include "matroska/frame.hpp"

namespace matroska {

// Every frame of the blocks an index leads to, in the order of its targets (file order, as
// read_block_index gives them), each frame as the walk of the whole Segment gives it. Nothing
// else of the Segment is read.
class index_walk final : public frame_source {
public:
    index_walk(byte_span segment_data, std::vector<cue_target> blocks) noexcept
        : segment_data_(segment_data), blocks_(std::move(blocks)) {}

    bool next(frame& out) override;
    // Only proven blocks are read: nothing is ever passed over.
    const skipped_bytes& skipped() const noexcept override { return none_skipped_; }

private:
    skipped_bytes none_skipped_;
    byte_span segment_data_;
    std::vector<cue_target> blocks_;
    std::size_t next_block_ = 0;
    block_frames frames_;
};

}  // namespace matroska
