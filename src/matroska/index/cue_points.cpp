/*
 * Flattens the Cues into one target per matching track entry. The list keeps stored order and any
 * duplicates; read_block_index sorts it and removes them before use.
 */
#include "matroska/index/cue_points.hpp"

#include <algorithm>

namespace matroska {

std::optional<std::vector<cue_target>> read_cue_targets(
    const element& cues, std::span<const std::uint64_t> sorted_track_numbers) {
    std::vector<cue_target> targets;
    for (const element& point : children(cues)) {
        if (point.id != cue_point_id) continue;
        for (const element& positions : children(point)) {
            if (positions.id != cue_track_positions_id) continue;
            std::optional<std::uint64_t> track, cluster, relative;
            for (const element& field : children(positions)) {
                switch (field.id) {
                    case cue_track_id: track = uint_value(field); break;
                    case cue_cluster_position_id: cluster = uint_value(field); break;
                    case cue_relative_position_id: relative = uint_value(field); break;
                }
            }
            // Tested before the positions, so that an incomplete entry of an unwanted track is
            // skipped and does not fail the whole read.
            if (!track ||
                !std::binary_search(sorted_track_numbers.begin(), sorted_track_numbers.end(), *track)) {
                continue;
            }
            // One unusable entry discards all targets: its frames would be missing from the count
            // that verify_targets compares.
            if (!cluster || !relative) return std::nullopt;
            targets.push_back({*track, *cluster, *relative});
        }
    }
    return targets;
}

}  // namespace matroska
