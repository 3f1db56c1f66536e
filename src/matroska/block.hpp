#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "matroska/byte_span.hpp"

namespace matroska {

// The header fields of one SimpleBlock or Block.
struct block_header {
    std::uint64_t track_number = 0;
    std::int16_t timecode = 0;
    bool invisible = false;
    bool discardable = false;
};

// Where the frames of one block lie, once its lacing is undone.
struct block_layout {
    block_header header;
    byte_span frame_data;         // every frame's bytes, after the lace header
    std::uint16_t frame_count = 1;  // 1 to 256
    // Fixed-size lacing: the size of every frame (a remainder belongs to none).
    std::optional<std::uint64_t> fixed_frame_size;
};

// Reads a block's header and lacing. For Xiph and EBML lacing, lace_sizes receives the sizes of
// every frame but the last, which takes what remains of frame_data; otherwise it is only cleared,
// so a vector reused across blocks stops allocating once it has grown. Nothing when the block is
// too short for what it announces or its sizes run past its data: no frame of it may be read.
std::optional<block_layout> read_block(byte_span block, bool simple_block,
                                       std::vector<std::uint64_t>& lace_sizes);

}  // namespace matroska
