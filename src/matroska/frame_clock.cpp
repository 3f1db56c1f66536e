#include "matroska/frame_clock.hpp"

#include <stdexcept>

#include "matroska/cluster_children.hpp"
#include "matroska/ebml.hpp"

namespace matroska {

std::chrono::nanoseconds frame_clock::time_of(const frame& f) {
    const auto timestamp = cluster_timestamp(f.cluster);
    if (!timestamp) throw std::runtime_error("Unable to locate cluster timestamp");
    const std::uint64_t scale = document_.info().timestamp_scale;
    // Unsigned arithmetic wraps on overflow where signed arithmetic would be undefined.
    const std::uint64_t ticks =
        *timestamp + static_cast<std::uint64_t>(static_cast<std::int64_t>(f.timecode));
    return std::chrono::nanoseconds(static_cast<std::int64_t>(ticks * scale));
}

std::optional<std::chrono::nanoseconds> frame_clock::duration_of(const frame& f) {
    // Read only for the frames whose times are worked out, never while the walk passes by.
    if (f.block_group.empty()) return std::nullopt;
    const auto duration = find_child(element{block_group_id, f.block_group}, block_duration_id);
    if (!duration) return std::nullopt;
    const std::uint64_t scale = document_.info().timestamp_scale;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(uint_value(*duration) * scale));
}

std::optional<std::uint64_t> frame_clock::cluster_timestamp(const cluster_location& cluster) {
    if (known_ && cluster_ == cluster.data.data() && cluster_size_ == cluster.data.size()) {
        return timestamp_;
    }
    timestamp_.reset();
    // The Cluster ends where its walk ends it: nothing after that is its own.
    cluster_children children(cluster);
    for (element child; children.next(child);) {
        if (child.id == timestamp_id) {
            timestamp_ = uint_value(child);
            break;
        }
    }
    cluster_ = cluster.data.data();
    cluster_size_ = cluster.data.size();
    known_ = true;
    return timestamp_;
}

}  // namespace matroska
