/*
 * Checks how read_cue_targets turns a Cues element into a flat list of track, cluster position and
 * relative position. The helpers nest from the inside out: positions builds the entry for one
 * track, point puts a time before it, and targets_of wraps the points in Cues and reads them back.
 * An empty list and std::nullopt are different answers: nothing stored for the asked tracks,
 * against an asked track that lacks a position.
 */
#include "matroska/index/cue_points.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/ebml_writer.hpp"

namespace matroska {
namespace {

using namespace ebml_writer;

// An argument of std::nullopt leaves its element out altogether, so a missing position stays
// distinct from a stored 0.
bytes positions(std::optional<std::uint64_t> track, std::optional<std::uint64_t> cluster,
                std::optional<std::uint64_t> relative) {
    bytes data;
    if (track) data = cat(data, uint_element(cue_track_id, *track));
    if (cluster) data = cat(data, uint_element(cue_cluster_position_id, *cluster));
    if (relative) data = cat(data, uint_element(cue_relative_position_id, *relative));
    data = cat(data, uint_element(0xB2, 700));  // CueDuration, passed over
    return element_of(cue_track_positions_id, data);
}

template <class... Positions>
bytes point(std::uint64_t time, const Positions&... each) {
    return element_of(cue_point_id, uint_element(cue_time_id, time), each...);
}

std::optional<std::vector<cue_target>> targets_of(const bytes& points,
                                                  std::vector<std::uint64_t> tracks) {
    const bytes cues = element_of(cues_id, points);
    byte_span span = span_of(cues);
    return read_cue_targets(*read_element(span), tracks);
}

TEST(cue_points, targets_of_the_asked_tracks_in_stored_order) {
    const bytes points =
        cat(point(0, positions(1, 100, 3)),                            // video: not asked
            point(500, positions(3, 100, 40)),
            point(500, positions(2, 100, 20), positions(4, 100, 60)),  // two tracks at one time
            element_of(void_id, raw({0, 0})),
            point(900, positions(std::nullopt, 100, 80)),  // names no track: leads nowhere
            point(1200, positions(3, 2000, 3)));
    // Stored order wins over the order of the asked tracks: 3 comes before 2 because its point is
    // written first.
    EXPECT_EQ(targets_of(points, {2, 3, 4}),
              (std::vector<cue_target>{{3, 100, 40}, {2, 100, 20}, {4, 100, 60}, {3, 2000, 3}}));
    EXPECT_EQ(targets_of(points, {}), std::vector<cue_target>{});
}

// Without both positions the block can only be found by walking its Cluster.
TEST(cue_points, asked_track_without_a_position_gives_nothing) {
    EXPECT_EQ(targets_of(cat(point(0, positions(2, 100, 3)), point(5, positions(2, 100, std::nullopt))),
                         {2}),
              std::nullopt);
    EXPECT_EQ(targets_of(point(0, positions(2, std::nullopt, 3)), {2}), std::nullopt);
    // Track 1 lacks a position too, but nobody asked for it, so the answer is an empty list.
    EXPECT_EQ(targets_of(point(0, positions(1, 100, std::nullopt)), {2}), std::vector<cue_target>{});
}

}  // namespace
}  // namespace matroska
