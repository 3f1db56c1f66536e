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
        // Of unknown size, it runs until something that cannot be its child ends it.
        if (cluster_.open_ended) cluster_.data = child.at.drop(child.header.header_length);
        blocks_ = cluster_blocks(cluster_);
        return true;
    }
    return false;
}

bool segment_walk::next_block() {
    stored_block block;
    for (;;) {
        while (!blocks_.next(block)) {
            // The Segment goes on from what ended the Cluster: a top-level element, bytes that
            // cannot be read (passed over there), or an element that cannot be a Cluster's child.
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
