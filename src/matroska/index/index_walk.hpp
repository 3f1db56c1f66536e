#pragma once

#include <cstddef>
#include <utility>

#include "file/piece_reader.hpp"
#include "matroska/block_frames.hpp"
#include "matroska/frame.hpp"
#include "matroska/index/block_index.hpp"

namespace matroska {

using cuesift::piece_reader;

// Every frame of the blocks an index leads to, in the order read_block_index gives them (file
// order), each frame as the walk of the whole Segment gives it but for its payload, which lies in
// the index's copy of its block, or in what the reader gives for a block past the copies. Nothing
// else of the Segment is read.
class index_walk final : public frame_source {
public:
    index_walk(block_index index, piece_reader& reader) noexcept
        : index_(std::move(index)), reader_(reader) {}

    bool next(frame& out) override;
    // Only proven blocks are read: nothing is ever passed over.
    const skipped_bytes& skipped() const noexcept override { return none_skipped_; }
    bool reads_whole_segment() const noexcept override { return false; }

private:
    // The bytes of the next block, which is then counted as read.
    byte_span take_block();

    skipped_bytes none_skipped_;
    block_index index_;
    piece_reader& reader_;
    std::size_t next_block_ = 0;
    std::size_t next_kept_ = 0;  // where the next block's copy starts among the kept bytes
    block_frames frames_;
};

}  // namespace matroska
