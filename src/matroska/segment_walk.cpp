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
        // A block too short for what it announces is skipped whole.
        if (frames_.start(block, cluster_)) return true;
    }
}

}  // namespace matroska
