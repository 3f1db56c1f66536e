/*
 * Resolves a cue target in two steps: the Cluster's header gives the bounds of its data, then the
 * element at the relative position is read through the reader and checked. The result pairs spans
 * of the Segment, which an index can keep, with the block's bytes as the reader gave them.
 */
#include "matroska/index/block_locator.hpp"

#include "matroska/cluster_children.hpp"
#include "matroska/element_ids.hpp"

namespace matroska {

std::optional<block_locator::located> block_locator::locate(const cue_target& target) {
    const std::optional<byte_span> cluster = cluster_data(target.cluster_position);
    if (!cluster || target.relative_position >= cluster->size()) return std::nullopt;
    const byte_span at_element = cluster->drop(target.relative_position);
    byte_span bytes = reader_.read(at_element.first(element_head_bytes));
    const auto header = read_element_header(bytes);
    if (!header || header->unknown_size) return std::nullopt;
    const byte_span element = element_extent(at_element, *header);
    // Tested before the second read, so that a huge claimed size never reaches the reader.
    if (element.size() > largest_indexed_block) return std::nullopt;
    // A 300-byte element is cut from the 512 bytes already read; a 2000-byte one is read again
    // whole. Either way bytes starts at the element's first byte, which in_file relies on.
    bytes = element.size() > bytes.size() ? reader_.read(element) : bytes.first(element.size());
    const matroska::element read{header->id, bytes.drop(header->header_length)};
    std::optional<matroska::element> block;
    switch (read.id) {
        case simple_block_id:
        case block_id: block = read; break;
        case block_group_id: block = block_of_group(read); break;
    }
    if (!block) return std::nullopt;
    // Where a piece of what was read lies in the file, at the same distance from the element's
    // start.
    const auto in_file = [&](byte_span piece) {
        return element.drop(static_cast<std::uint64_t>(piece.data() - bytes.data()))
            .first(piece.size());
    };
    const stored_block stored{in_file(block->data), read.id == simple_block_id,
                              read.id == block_group_id ? in_file(read.data) : byte_span{}};
    return located{{{*cluster, false}, stored}, element, block->data, read.id == block_id};
}

std::optional<byte_span> block_locator::cluster_data(std::uint64_t position) {
    if (position == cluster_position_) return cluster_;
    cluster_position_ = position;
    // Cleared before the checks, so that a failure is remembered too: later targets at the same
    // position get nothing without another read.
    cluster_.reset();
    if (position >= segment_data_.size()) return cluster_;
    const byte_span at_cluster = segment_data_.drop(position);
    const auto header = read_element_header(reader_.read(at_cluster.first(longest_element_header)));
    if (header && header->id == cluster_id && !header->unknown_size) {
        cluster_ = element_extent(at_cluster, *header).drop(header->header_length);
    }
    return cluster_;
}

}  // namespace matroska
