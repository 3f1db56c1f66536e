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
    out.duration = duration_;
    out.lace_index = static_cast<std::uint8_t>(frame_index_);
    out.invisible = header_.invisible;
    out.discardable = header_.discardable;
    ++frame_index_;
    return true;
}

bool segment_walk::enter_next_cluster() {
    for (;;) {
        const auto header = read_element_header(segment_rest_);
        if (!header) {
            segment_rest_ = {};
            return false;
        }
        const byte_span at = segment_rest_;
        const element child = *read_element(segment_rest_);
        if (child.id != cluster_id) continue;
        cluster_ = {child.data, header->unknown_size};
        if (cluster_.open_ended) {
            // It runs until the next top-level element, which ends it (checked as it is walked).
            cluster_.data = at.drop(header->header_length);
            segment_rest_ = {};
        }
        blocks_ = cluster_blocks(cluster_.data, cluster_.open_ended);
        return true;
    }
}

bool segment_walk::next_block() {
    stored_block block;
    for (;;) {
        while (!blocks_.next(block)) {
            if (cluster_.open_ended) {
                segment_rest_ = blocks_.following();
                cluster_ = {};
            }
            if (!enter_next_cluster()) return false;
        }
        const auto layout = read_block(block.data, block.simple_block, frame_sizes_);
        if (!layout) continue;  // too short for what it announces: skipped whole
        header_ = layout->header;
        duration_ = block.duration;
        frame_rest_ = layout->frame_data;
        frame_index_ = 0;
        return true;
    }
}

}  // namespace matroska
