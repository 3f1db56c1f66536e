#include "matroska/segment_walk.hpp"

#include "matroska/ebml.hpp"

namespace matroska {

bool segment_walk::next(frame& out) {
    while (!frames_.next(out)) {
        if (!next_block()) return false;
    }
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
        // A block too short for what it announces is skipped whole.
        if (frames_.start(block, cluster_)) return true;
    }
}

}  // namespace matroska
