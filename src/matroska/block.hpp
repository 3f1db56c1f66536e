#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "file/byte_span.hpp"

namespace matroska {

using cuesift::byte_span;

// The header fields of one SimpleBlock or Block.
struct block_header {
    std::uint64_t track_number = 0;
    std::int16_t timecode = 0;
    bool invisible = false;
    bool discardable = false;
};

// A block once its lacing is undone: its frames lie back to back at the start of frame_data.
struct block_layout {
    block_header header;
    byte_span frame_data;  // every frame's bytes, after the lace header
};

// Reads a block's header and lacing. frame_sizes receives one size per frame, 1 to 256 of them,
// in stored order (a vector reused across blocks stops allocating once it has grown). Without
// lacing the one frame is all of frame_data; with Xiph or EBML lacing the last frame takes what
// the coded sizes leave; with fixed-size lacing every frame has the same size and a remainder
// belongs to none. Nothing when the block is too short for what it announces or its sizes run
// past its data: no frame of it may be read.
std::optional<block_layout> read_block(byte_span block, bool simple_block,
                                       std::vector<std::uint64_t>& frame_sizes);

}  // namespace matroska
