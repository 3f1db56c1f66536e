#pragma once

#include <cstdint>
#include <optional>

#include "file/piece_reader.hpp"
#include "matroska/index/block_index.hpp"
#include "matroska/index/cue_points.hpp"

namespace matroska {

using cuesift::piece_reader;

// An element's id and size field at their longest.
inline constexpr std::uint64_t longest_element_header = 4 + 8;
// What is read first of the element at a target: a subtitle block's usual length, so that most
// take one read (a longer one is read again whole).
inline constexpr std::uint64_t element_head_bytes = 512;

// The block at each cue target, its Cluster's head and its element read through the reader.
// Targets come in file order, so that a Cluster's head is read once for all its targets.
class block_locator {
public:
    block_locator(byte_span segment_data, piece_reader& reader) noexcept
        : segment_data_(segment_data), reader_(reader) {}

    struct located {
        indexed_block where;
        byte_span element;      // the SimpleBlock, BlockGroup or Block there, header included
        byte_span block_bytes;  // the block as read: valid until the next call
        // A Block: the BlockGroup around it, where its duration is, is not known yet.
        bool inner_block = false;
    };

    // Nothing when the target leads to no SimpleBlock, BlockGroup or Block of known size, or to
    // one too large to copy. One of unknown size ends where the walk finds the next element that
    // cannot be its child, which only a read of the whole Cluster would tell.
    std::optional<located> locate(const cue_target& target);

private:
    // The data of the Cluster at the position; nothing when there is none of known size (the walk
    // ends a Cluster of unknown size elsewhere than its size field does).
    std::optional<byte_span> cluster_data(std::uint64_t position);

    byte_span segment_data_;
    piece_reader& reader_;
    std::uint64_t cluster_position_ = UINT64_MAX;  // of the Cluster read last; none yet
    std::optional<byte_span> cluster_;
};

}  // namespace matroska
