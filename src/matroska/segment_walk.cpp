#include "matroska/segment_walk.hpp"

#include "matroska/ebml.hpp"

namespace matroska {

bool segment_walk::next(frame& out) {
    while (frame_index_ >= frame_sizes_.size()) {
        if (!next_block()) return false;
    }
    // A frame cut by the end of the file keeps the bytes that remain.
    const byte_span payload = frame_rest_.first(frame_sizes_[frame_index_]);
    frame_rest_ = frame_rest_.drop(payload.size());
    out.payload = payload;
    out.cluster = cluster_;
    out.track_number = header_.track_number;
    out.timecode = header_.timecode;
    out.lace_index = static_cast<std::uint8_t>(frame_index_);
    out.invisible = header_.invisible;
    out.discardable = header_.discardable;
    ++frame_index_;
    return true;
}

bool segment_walk::enter_next_cluster() {
    segment_child child;
    while (children_.next(child)) {
        if (child.child.id != cluster_id) continue;
        cluster_ = {child.child.data, child.header.unknown_size};
        // Of unknown size, it runs until the next top-level element, which ends it.
        if (cluster_.open_ended) cluster_.data = child.at.drop(child.header.header_length);
        blocks_ = cluster_blocks(cluster_.data);
        return true;
    }
    return false;
}

bool segment_walk::next_block() {
    stored_block block;
    for (;;) {
        while (!blocks_.next(block)) {
            // The Segment goes on from the top-level element that ended the Cluster.
            if (const byte_span following = blocks_.following(); !following.empty()) {
                children_.resume_at(byte_span(following.data(),
                                              static_cast<std::uint64_t>(segment_end_ - following.data())));
            }
            blocks_ = {};
            if (!enter_next_cluster()) return false;
        }
        const auto layout = read_block(block.data, block.simple_block, frame_sizes_);
        if (!layout) continue;  // too short for what it announces: skipped whole
        header_ = layout->header;
        frame_rest_ = layout->frame_data;
        frame_index_ = 0;
        return true;
    }
}

}  // namespace matroska
