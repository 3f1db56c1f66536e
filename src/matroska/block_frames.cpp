/*
 * Hands out a block's frames one by one: start() has read_block turn the lacing into a list of
 * sizes, and each next() cuts one size off the front of the remaining data.
 */
#include "matroska/block_frames.hpp"

namespace matroska {

bool block_frames::start(const stored_block& block, const cluster_location& cluster) {
    const auto layout = read_block(block.data, block.simple_block, sizes_);
    index_ = 0;
    // read_block leaves the sizes empty when it fails, so next() then gives no frame.
    if (!layout) return false;
    cluster_ = cluster;
    header_ = layout->header;
    group_ = block.group;
    rest_ = layout->frame_data;
    return true;
}

bool block_frames::next(frame& out) {
    if (index_ >= sizes_.size()) return false;
    // A frame cut by the end of the file keeps the bytes that remain.
    const byte_span payload = rest_.first(sizes_[index_]);
    rest_ = rest_.drop(payload.size());
    out.payload = payload;
    out.cluster = cluster_;
    out.track_number = header_.track_number;
    out.timecode = header_.timecode;
    out.block_group = group_;
    out.lace_index = static_cast<std::uint8_t>(index_);
    out.invisible = header_.invisible;
    out.discardable = header_.discardable;
    ++index_;
    return true;
}

}  // namespace matroska
