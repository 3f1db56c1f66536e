/*
 * Turns a position inside a Cluster into the start of the child spanning it, reading children
 * forward only and resuming after the last one read.
 */
#include "matroska/index/block_group_finder.hpp"

namespace matroska {

std::optional<std::uint64_t> block_group_finder::child_holding(const cue_target& target,
                                                               byte_span cluster_data) {
    if (target.cluster_position != cluster_position_) {
        cluster_data_ = cluster_data;
        children_ = cluster_children(cluster_location{cluster_data_, false});
        cluster_position_ = target.cluster_position;
        next_child_ = 0;
    }
    // With children at 0 to 100 and 100 to 400, target 110 gives 100; a following target 250 gives
    // nothing.
    if (target.relative_position < next_child_) return std::nullopt;
    for (element child;;) {
        const std::uint64_t child_position = next_child_;
        if (!children_.next(child)) return std::nullopt;
        next_child_ = cluster_data_.size() - children_.rest().size();
        if (target.relative_position < next_child_) return child_position;
    }
}

}  // namespace matroska
