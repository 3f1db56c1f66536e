#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "matroska/ebml.hpp"

namespace matroska {

// Where a cue point says a block of a track is stored.
struct cue_target {
    std::uint64_t track_number = 0;
    std::uint64_t cluster_position = 0;   // of the Cluster, from the first byte of the Segment's data
    std::uint64_t relative_position = 0;  // of the block, from the first byte of the Cluster's data
    friend bool operator==(const cue_target&, const cue_target&) = default;
};

// Every CueTrackPositions of the Cues that names one of the given tracks (sorted, ascending), in
// stored order. Nothing when one of them lacks its CueClusterPosition or CueRelativePosition: its
// block cannot be found without walking its Cluster.
std::optional<std::vector<cue_target>> read_cue_targets(
    const element& cues, std::span<const std::uint64_t> sorted_track_numbers);

}  // namespace matroska
