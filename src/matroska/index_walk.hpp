#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "file/piece_reader.hpp"
#include "matroska/block_frames.hpp"
#include "matroska/block_index.hpp"
#include "matroska/frame.hpp"

namespace matroska {

using cuesift::piece_reader;

// Every frame of the blocks an index leads to, in the order read_block_index gives them (file
// order), each frame as the walk of the whole Segment gives it but for its payload, which lies in
// what the reader gave for its block. Nothing else of the Segment is read.
class index_walk final : public frame_source {
public:
    index_walk(std::vector<indexed_block> blocks, piece_reader& reader) noexcept
        : blocks_(std::move(blocks)), reader_(reader) {}

    bool next(frame& out) override;
    // Only proven blocks are read: nothing is ever passed over.
    const skipped_bytes& skipped() const noexcept override { return none_skipped_; }

private:
    skipped_bytes none_skipped_;
    std::vector<indexed_block> blocks_;
    piece_reader& reader_;
    std::size_t next_block_ = 0;
    block_frames frames_;
};

}  // namespace matroska
