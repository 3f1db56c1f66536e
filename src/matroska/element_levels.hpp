#pragma once

#include <cstdint>

#include "file/byte_span.hpp"
#include "matroska/element_ids.hpp"

// Which elements may stand where. An element of unknown size has no end of its own: it ends where
// an element that cannot be its child begins, so these sets are what end one.
namespace matroska {

using cuesift::byte_span;

// Elements that stand only at the Segment's top level. Each id is four bytes long and starts with
// a byte of 0x10 to 0x1F.
constexpr bool is_top_level_id(element_id id) noexcept {
    switch (id) {
        case cluster_id:
        case cues_id:
        case tags_id:
        case chapters_id:
        case attachments_id:
        case info_id:
        case tracks_id:
        case seek_head_id: return true;
        default: return false;
    }
}

// The children a Cluster may hold, Void and CRC-32 included. Asked of every child of every
// Cluster, hence inline.
constexpr bool is_cluster_child_id(element_id id) noexcept {
    switch (id) {
        case timestamp_id:
        case silent_tracks_id:
        case position_id:
        case prev_size_id:
        case simple_block_id:
        case block_group_id:
        case encrypted_block_id:
        case void_id:
        case crc_32_id: return true;
        default: return false;
    }
}

// The children a BlockGroup may hold, Void and CRC-32 included.
bool is_block_group_child_id(element_id id) noexcept;

// Whether a header could start a top-level element here: a top-level id, and a size that is
// unknown or fits inside `rest`.
bool starts_top_level_element(byte_span rest) noexcept;

// Where the first top-level element at or after `from` starts (see starts_top_level_element);
// the size of `data` when none does.
std::uint64_t next_top_level_element(byte_span data, std::uint64_t from) noexcept;

}  // namespace matroska
