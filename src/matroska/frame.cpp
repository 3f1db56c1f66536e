/*
 * Resolves a frame's track and time through document_ on each call, throwing when the track or the
 * cluster timestamp is not found.
 */
#include "matroska/frame.hpp"

#include <stdexcept>

#include "matroska/document.hpp"

namespace matroska {

std::shared_ptr<const document_track> frame::track() const {
    auto found = document_->cached_track(track_number_);
    if (!found) throw std::runtime_error("Tried to construct frame with invalid track");
    return found;
}

std::chrono::nanoseconds frame::timestamp() const {
    const auto cluster_timestamp = document_->cluster_timestamp(cluster_);
    if (!cluster_timestamp) throw std::runtime_error("Unable to locate cluster timestamp");
    // The scale applies to the sum, not to the cluster timestamp alone: 1000 ticks with a timecode
    // of -5 at scale 1000000 give 995 ms.
    const std::uint64_t scale = document_->info()->timestamp_scale;
    // Unsigned arithmetic wraps on overflow where signed arithmetic would be undefined.
    const std::uint64_t ticks = *cluster_timestamp +
                                static_cast<std::uint64_t>(static_cast<std::int64_t>(timecode_));
    return std::chrono::nanoseconds(static_cast<std::int64_t>(ticks * scale));
}

}  // namespace matroska
