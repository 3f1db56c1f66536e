/*
 * Builds small Matroska files in memory and checks the frames a segment_walk takes out of them and
 * the times a frame_clock works out for those frames. The bytes are put together with the writer
 * helpers, opened as a document that looks into them and so must not outlive them, and then walked
 * by calling next until it returns false. The earlier tests hold the walk to stored order and to
 * finding its way again after damaged or open-ended elements. The later ones hand the walked
 * frames to a clock built on the same document and compare timestamps, durations or the message of
 * what it throws.
 */
#include "matroska/segment_walk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "matroska/document.hpp"
#include "matroska/frame_clock.hpp"
#include "support/ebml_writer.hpp"
#include "support/matroska_builder.hpp"
#include "support/thrown_message.hpp"

namespace matroska {
namespace {

using namespace ebml_writer;
using namespace matroska_builder;
using cuesift::testing::thrown_message;

// What a test checks of each frame.
struct seen_frame {
    // The number stored in the block itself, which the walk reports for frames of both tracks in
    // the files here.
    std::uint64_t track_number;
    // Signed and relative to the frame's Cluster: the walk does not add the Cluster's timestamp,
    // so a block at -3 in a Cluster at 100 is expected as -3.
    std::int16_t timecode;
    // Place of the frame within its block, from 0. A block without lacing gives one frame with
    // index 0.
    std::uint8_t lace_index;
    // A copy, so the expected lists can be written as literals and compared by value.
    std::string payload;
    friend bool operator==(const seen_frame&, const seen_frame&) = default;
};

// Lets googletest print a frame in words when two lists differ. The lace index is turned into an
// int because a stream would write a std::uint8_t as a character.
std::ostream& operator<<(std::ostream& out, const seen_frame& f) {
    return out << "{track " << f.track_number << ", timecode " << f.timecode << ", lace "
               << int(f.lace_index) << ", \"" << f.payload << "\"}";
}

// Collects the frames of the whole walk in the order they come. `file` has to be the very vector
// that `opened` was made from, not an equal copy, since the payload pointers are compared with its
// bounds.
std::vector<seen_frame> walk(const document& opened, const bytes& file) {
    std::vector<seen_frame> seen;
    segment_walk frames(opened.segment_data());
    // One frame object is filled again by each call to next, so what the test needs is copied out
    // before the following call.
    frame each;
    while (frames.next(each)) {
        const byte_span payload = each.payload;
        // Never a byte outside the file.
        EXPECT_GE(payload.data(), file.data());
        // The end may equal the end of the file: a payload that closes the file, or an empty one
        // there, is still inside.
        EXPECT_LE(payload.data() + payload.size(), file.data() + file.size());
        seen.push_back({each.track_number, each.timecode, each.lace_index,
                        std::string(payload.chars())});
    }
    return seen;
}

// Two tracks, so that a test can show the walk keeps frames of different tracks in one stored
// sequence instead of picking one track.
const bytes tracks = element_of(tracks_id, track_entry(1, "S_TEXT/UTF8"),
                                track_entry(2, "A_OPUS", 2));

// Void, CRC-32 and an unknown element stand between the blocks, and Cues, Tags and Void between
// the Clusters; none of them may end the walk or yield a frame. The block with flags 0x82 uses
// Xiph lacing: 0x01 is the number of laces less one, 0x02 the size of the first, and the last lace
// takes what is left, so "abXYZ" splits into "ab" and "XYZ" with the same timecode.
TEST(frame_walk, yields_frames_in_stored_order) {
    const bytes file = file_of(
        segment_info(), tracks,
        cluster(0, cat(simple_block(1, 5, 0x80, text("one")), element_of(void_id, raw({0, 0})),
                       element_of(crc_32_id, raw({1, 2, 3, 4})), element_of(0x75A2, raw({9})),
                       block_group(2, 6, 0x00, text("two")),
                       simple_block(2, 7, 0x82, cat(raw({0x01, 0x02}), text("abXYZ"))))),
        element_of(cues_id, raw({1})), element_of(tags_id), element_of(void_id),
        cluster(100, simple_block(1, -3, 0x00, text("last"))));
    const document opened(span_of(file));
    const std::vector<seen_frame> expected = {
        {1, 5, 0, "one"}, {2, 6, 0, "two"}, {2, 7, 0, "ab"}, {2, 7, 1, "XYZ"}, {1, -3, 0, "last"}};
    EXPECT_EQ(walk(opened, file), expected);
}

// Flags 0x89 are 0x80 for a keyframe, 0x08 for invisible and 0x01 for discardable. The last bit
// has that meaning in a SimpleBlock only, so the same byte inside a BlockGroup must leave
// discardable false. Since `each` is used again, this also shows that the true value of the first
// frame does not stay behind in the second.
TEST(frame_walk, fields_of_simple_block_and_block_group) {
    const bytes file = file_of(tracks, cluster(0, cat(simple_block(1, 10, 0x89, text("1234567")),
                                                      block_group(1, 10, 0x89, text("x")))));
    const document opened(span_of(file));
    segment_walk frames(opened.segment_data());
    frame each;
    ASSERT_TRUE(frames.next(each));
    EXPECT_EQ(each.track_number, 1u);
    EXPECT_EQ(each.timecode, 10);
    EXPECT_EQ(each.payload.size(), 7u);
    EXPECT_TRUE(each.invisible);
    EXPECT_TRUE(each.discardable);
    ASSERT_TRUE(frames.next(each));
    EXPECT_TRUE(each.invisible);
    EXPECT_FALSE(each.discardable);
    EXPECT_FALSE(frames.next(each));
    EXPECT_FALSE(frames.next(each));  // the end is final
}

// The last element is a Cluster with no children at all, which must end the walk just as having no
// Cluster does.
TEST(frame_walk, nothing_without_clusters) {
    const bytes file = file_of(segment_info(), tracks, element_of(cues_id), element_of(cluster_id));
    const document opened(span_of(file));
    EXPECT_TRUE(walk(opened, file).empty());
}

// One damaged Segment and the frames that can still be had from it.
struct damage_case {
    const char* name;
    // What follows the Tracks in the Segment. The Segment's own size is written to fit, so the
    // damage lies in these bytes alone.
    bytes segment_children;
    std::vector<seen_frame> expected;
};
// Shows the case by its name; without this, googletest would fall back to dumping the bytes of the
// struct.
void PrintTo(const damage_case& c, std::ostream* out) { *out << c.name; }

class damaged_frame_walk : public ::testing::TestWithParam<damage_case> {};

// The walk must neither throw nor stop early: it gives the frames before the damage and those it
// can find again after it. The payload checks inside walk matter most here, where claimed sizes
// reach past the file.
TEST_P(damaged_frame_walk, passes_over_what_it_cannot_read) {
    const damage_case& c = GetParam();
    const bytes file = cat(matroska_header(), element_of(segment_id, tracks, c.segment_children));
    const document opened(span_of(file));
    EXPECT_EQ(walk(opened, file), c.expected);
}

// The usual surroundings of the damage: "ok" shares a Cluster with it or comes before it, and
// "next" sits in a later Cluster. Their timecodes differ, so a frame given twice or out of order
// shows up.
const bytes good_block = simple_block(1, 1, 0x00, text("ok"));
const bytes next_cluster = cluster(9, simple_block(1, 2, 0x00, text("next")));

// Claimed sizes are chosen to tempt the walk: an element 0x82 claiming next_cluster.size() bytes
// would end exactly with the Segment and swallow the Cluster after it. In
// lace_sizes_past_the_data, 0x01 0x50 announces two laces, the first of 80 bytes, with one byte
// left, so the block yields nothing. In block_claims_more_than_its_cluster the claim of 1000 is
// cut to the 5 bytes up to the Cluster's end: track 1, timecode 3, flags 0 and the payload "z".
INSTANTIATE_TEST_SUITE_P(
    blocks, damaged_frame_walk,
    ::testing::Values(
        damage_case{"block_without_timecode",
                    cat(cluster(0, cat(element_of(simple_block_id, raw({0x81, 0x00})), good_block)),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"empty_block",
                    cat(cluster(0, cat(element_of(simple_block_id), good_block)), next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"lace_sizes_past_the_data",
                    cat(cluster(0, cat(simple_block(1, 0, 0x02, raw({0x01, 0x50, 'a'})), good_block)),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"block_group_without_block",
                    cat(cluster(0, cat(element_of(block_group_id, uint_element(0x9B, 5)), good_block)),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"block_claims_more_than_its_cluster",
                    cat(cluster(0, cat(good_block, element_claiming(simple_block_id, 1000, 2,
                                                                     raw({0x81, 0, 3, 0, 'z'})))),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 3, 0, "z"}, {1, 2, 0, "next"}}},
        damage_case{"unreadable_child_drops_the_rest_of_its_cluster",
                    cat(cluster(0, cat(good_block, raw({0x00, 0x81}), good_block)), next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"unreadable_segment_child_is_passed_over",
                    cat(cluster(0, good_block), raw({0x00, 0x81, 0x00}), next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"junk_with_a_cluster_id_inside_is_passed_over",
                    cat(cluster(0, good_block), raw({0x0A, 0x1F, 0x43, 0xB6, 0x75, 0x10, 0x0A}),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"unknown_element_claiming_past_the_segment_is_passed_over",
                    cat(cluster(0, good_block), element_claiming(0x4F22, 1000000, 8, raw({1, 2})),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"cluster_size_too_large_gives_back_the_clusters_it_swallowed",
                    cat(element_claiming(cluster_id, 100000, 8, uint_element(timestamp_id, 0), good_block),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"short_id_at_the_segment_level_is_passed_over",
                    cat(cluster(0, good_block), element_claiming(0x82, next_cluster.size(), 1), next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"unknown_element_not_followed_by_a_segment_element_is_passed_over",
                    cat(cluster(0, good_block), element_claiming(0x1F000001, next_cluster.size() - 1, 1),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"unreadable_child_of_a_cluster_too_large_gives_back_what_it_swallowed",
                    cat(element_claiming(cluster_id, 100000, 8, uint_element(timestamp_id, 0), good_block,
                                         raw({0x00, 0x81})),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"element_out_of_place_in_a_cluster_ends_it",
                    cat(element_claiming(cluster_id, 100000, 8, uint_element(timestamp_id, 0), good_block,
                                         element_claiming(0x82, next_cluster.size() - 1, 1)),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"unknown_element_in_a_cluster_is_stepped_over",
                    cat(cluster(0, cat(element_of(0x82, raw({1, 2, 3})), good_block)), next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"trailing_junk_ends_the_walk",
                    cat(cluster(0, good_block), raw({0x00, 0x0A, 0x0A})),
                    {{1, 1, 0, "ok"}}},
        damage_case{"file_cut_inside_a_cluster",
                    cat(next_cluster, element_claiming(cluster_id, 500, 8, good_block, raw({0xA3}))),
                    {{1, 2, 0, "next"}, {1, 1, 0, "ok"}}},
        damage_case{"cluster_of_unknown_size_ends_at_the_next_cluster",
                    cat(element_unknown(cluster_id, 8, uint_element(timestamp_id, 0), good_block),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"cluster_of_unknown_size_in_one_byte",
                    cat(element_unknown(cluster_id, 1, uint_element(timestamp_id, 0), good_block),
                        element_of(cues_id, repeat(0, 200)), next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"clusters_of_unknown_size_in_a_row",
                    cat(element_unknown(cluster_id, 8, good_block),
                        element_unknown(cluster_id, 8, simple_block(1, 4, 0, text("b")))),
                    {{1, 1, 0, "ok"}, {1, 4, 0, "b"}}},
        damage_case{"cluster_of_unknown_size_ends_at_an_element_that_is_not_its_child",
                    cat(element_unknown(cluster_id, 8, good_block, element_claiming(0x82, next_cluster.size(), 1)),
                        next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        damage_case{"cluster_of_unknown_size_cut_by_unreadable_bytes_gives_back_the_next_cluster",
                    cat(element_unknown(cluster_id, 8, good_block, raw({0x00, 0x81, 0x00})), next_cluster),
                    {{1, 1, 0, "ok"}, {1, 2, 0, "next"}}},
        // Unknown sizes inside a Cluster of unknown size: a BlockGroup ends at the first element
        // that belongs to a level above it; a SimpleBlock, whose bytes cannot be told from
        // elements, at the next top-level element.
        damage_case{"block_group_of_unknown_size_ends_at_the_next_cluster",
                    cat(element_unknown(cluster_id, 8, uint_element(timestamp_id, 0),
                                        element_unknown(block_group_id, 1,
                                                        element_of(block_id, block_body(1, 1, 0, text("a"))),
                                                        uint_element(block_duration_id, 100))),
                        next_cluster),
                    {{1, 1, 0, "a"}, {1, 2, 0, "next"}}},
        damage_case{"block_group_of_unknown_size_ends_at_the_next_block",
                    cat(element_unknown(cluster_id, 1, uint_element(timestamp_id, 0),
                                        element_unknown(block_group_id, 8,
                                                        element_of(block_id, block_body(1, 1, 0, text("a")))),
                                        simple_block(1, 3, 0, text("b"))),
                        next_cluster),
                    {{1, 1, 0, "a"}, {1, 3, 0, "b"}, {1, 2, 0, "next"}}},
        damage_case{"simple_block_of_unknown_size_ends_at_the_next_cluster",
                    cat(element_unknown(cluster_id, 8, uint_element(timestamp_id, 0),
                                        element_unknown(simple_block_id, 1, block_body(1, 1, 0, text("a")))),
                        next_cluster),
                    {{1, 1, 0, "a"}, {1, 2, 0, "next"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Info, Tracks and Tags of unknown size end at the first top-level element among their
// descendants, so the walk goes on to the Clusters after them.
TEST(frame_walk, segment_children_of_unknown_size_end_at_the_next_top_level_element) {
    const bytes entries = track_entry(1, "S_TEXT/UTF8");
    const bytes info_children = cat(string_element(muxing_app_id, "m"), string_element(writing_app_id, "w"));
    const bytes first = cluster(0, good_block);
    // The tags case puts a Tag of unknown size inside Tags of unknown size, so one Cluster has to
    // end both levels at once. There the first Cluster comes before the open element; in the other
    // two cases both Clusters come after it.
    struct {
        const char* name;
        bytes file;
    } const cases[] = {
        {"info", file_of(element_unknown(info_id, 1, info_children), tracks, first, next_cluster)},
        {"tracks", file_of(segment_info(), element_unknown(tracks_id, 1, entries), first, next_cluster)},
        {"tags", file_of(segment_info(), tracks, first,
                         element_unknown(tags_id, 2, element_unknown(tag_id, 1, element_of(simple_tag_id))),
                         next_cluster)},
    };
    const std::vector<seen_frame> expected = {{1, 1, 0, "ok"}, {1, 2, 0, "next"}};
    for (const auto& c : cases) {
        const document opened(span_of(c.file));
        EXPECT_EQ(walk(opened, c.file), expected) << c.name;
    }
}

// Gives the frame back after its walk is gone. That works because the payload points into the
// file's bytes and not into the walk, so the caller must keep those bytes and the document. If
// there is no frame, the test is marked as failed but goes on with a frame that was never filled.
frame first_frame(const document& opened) {
    segment_walk frames(opened.segment_data());
    frame first;
    EXPECT_TRUE(frames.next(first));
    return first;
}

// Where bytes were passed over is told once, with their count and the first place.
TEST(frame_walk, counts_the_bytes_it_passes_over) {
    const bytes junk = raw({0x0A, 0x0A, 0x0A});
    // Two stretches of 3 bytes lie between Clusters, and 2 more bytes follow the last one.
    const bytes file = file_of(tracks, cluster(0, good_block), junk, next_cluster, junk, next_cluster,
                               raw({0x00, 0x0A}));
    const document opened(span_of(file));
    segment_walk frames(opened.segment_data());
    frame each;
    // The walk is run to its end first, since the counts grow as it moves on.
    while (frames.next(each)) {
    }
    EXPECT_EQ(frames.skipped().stretches, 2u);  // trailing junk after the last element is no loss
    // 3 + 3 bytes; the 2 trailing ones are left out of this count as well.
    EXPECT_EQ(frames.skipped().total, 6u);
    // The place is a pointer into the file and not an offset, so it is compared with the address
    // of the first match of the junk.
    EXPECT_EQ(frames.skipped().first, &*std::search(file.begin(), file.end(), junk.begin(), junk.end()));
}

// Timestamp of the first frame in the file. Document and clock live only for this call, which is
// enough because the result is a plain value.
std::chrono::nanoseconds first_timestamp(const bytes& file) {
    document opened(span_of(file));
    frame_clock clock(opened);
    return clock.time_of(first_frame(opened));
}

// The tick is 1000 - 10 = 990 in each case, so a timecode read as unsigned would show at once. An
// absent TimestampScale counts as 1000000 ns per tick and gives 990000000, while a stored 0 is
// taken as it is and gives 0, not the default.
TEST(frame_timestamp, cluster_timestamp_plus_signed_timecode_times_scale) {
    struct {
        const char* name;
        bytes info;
        std::int64_t expected_ns;
    } const cases[] = {
        {"scale_absent", segment_info(), 990000000},
        {"scale_given", element_of(info_id, string_element(muxing_app_id, "m"),
                                   string_element(writing_app_id, "w"),
                                   uint_element(timestamp_scale_id, 1000000)),
         990000000},
        {"scale_zero", element_of(info_id, string_element(muxing_app_id, "m"),
                                  string_element(writing_app_id, "w"), uint_element(timestamp_scale_id, 0)),
         0},
        {"scale_one", element_of(info_id, string_element(muxing_app_id, "m"),
                                 string_element(writing_app_id, "w"), uint_element(timestamp_scale_id, 1)),
         990},
    };
    for (const auto& c : cases) {
        const bytes file = file_of(seek_head_then({{info_id, 0}}, {c.info, tracks}),
                                   cluster(1000, simple_block(1, -10, 0, text("x"))));
        EXPECT_EQ(first_timestamp(file).count(), c.expected_ns) << c.name;
    }
}

// The Cluster stands at 2^63 and the block adds 1. Doubling gives 2^64 + 2, of which the low 64
// bits are kept. Such wrapping needs unsigned arithmetic, because overflow of a signed integer is
// undefined in C++.
TEST(frame_timestamp, wraps_in_64_bits) {
    // (2^63 + 1) ticks of 2 ns wrap to 2 ns.
    const bytes file = file_of(element_of(info_id, string_element(muxing_app_id, "m"),
                                          string_element(writing_app_id, "w"),
                                          uint_element(timestamp_scale_id, 2)),
                               tracks,
                               cluster(0x8000000000000000, simple_block(1, 1, 0, text("x"))));
    EXPECT_EQ(first_timestamp(file).count(), 2);
}

// The block is stored before the Timestamp, so the clock has to look through the Cluster's
// children beyond the frame it is asked about. Of the two Timestamps the first counts: 7 ticks of
// 1000000 ns, not 8.
TEST(frame_timestamp, cluster_timestamp_need_not_come_first) {
    const bytes file = file_of(segment_info(), tracks,
                               element_of(cluster_id, element_of(void_id), simple_block(1, 0, 0, text("x")),
                                          uint_element(timestamp_id, 7), uint_element(timestamp_id, 8)));
    EXPECT_EQ(first_timestamp(file).count(), 7000000);
}

// BlockDuration belongs to a BlockGroup's frames only, wherever it stands in the group, and never
// carries over to the blocks after it; it counts TimestampScale ticks.
TEST(frame_timestamp, duration_is_the_block_groups_block_duration_times_scale) {
    // Holds just the children it is given, so a group can go without a BlockDuration or have it
    // before the Block.
    const auto group = [](const bytes& children) { return element_of(block_group_id, children); };
    // 0x81 is track 1 as an EBML number. The high byte of the timecode is fixed at 0, so this
    // suits small timecodes that are not negative.
    const auto block = [](std::int16_t timecode, std::uint8_t flags, const bytes& rest) {
        return element_of(block_id, cat(raw({0x81, 0, timecode, flags}), rest));
    };
    // With a scale of 3, durations 100 and 7 become 300 and 21 ns. The last block has flags 0x04,
    // lacing with equal sizes: 0x01 means two laces, so "efgh" splits into "ef" and "gh", and both
    // carry the group's duration. Blocks "b" and "d" come right after groups with a duration,
    // which would show one carried over.
    const bytes file = file_of(
        segment_info(3), tracks,
        cluster(0, cat(block_group(1, 1, 0, text("a")),  // BlockDuration 100 after the Block
                       simple_block(1, 2, 0, text("b")),
                       group(cat(uint_element(block_duration_id, 7), block(3, 0, text("c")))),
                       group(block(4, 0, text("d"))),
                       group(cat(block(5, 0x04, cat(raw({0x01}), text("efgh"))),
                                 uint_element(block_duration_id, 0))))));
    document opened(span_of(file));
    frame_clock clock(opened);
    segment_walk frames(opened.segment_data());
    std::vector<std::pair<std::string, std::optional<std::chrono::nanoseconds>>> seen;
    // The duration is asked for while the walk stands at the frame, with one clock for the whole
    // file, so anything the clock keeps from an earlier block gets its chance to leak.
    for (frame each; frames.next(each);) {
        seen.emplace_back(std::string(each.payload.chars()), clock.duration_of(each));
    }
    using std::chrono::nanoseconds;
    // A stored duration of 0 is a value of its own and must not turn into nullopt, which stands
    // for no BlockDuration.
    const std::vector<std::pair<std::string, std::optional<nanoseconds>>> expected = {
        {"a", nanoseconds(300)}, {"b", std::nullopt}, {"c", nanoseconds(21)},
        {"d", std::nullopt},     {"ef", nanoseconds(0)}, {"gh", nanoseconds(0)}};
    EXPECT_EQ(seen, expected);
}

TEST(frame_timestamp, failures) {
    const bytes no_cluster_timestamp =
        file_of(segment_info(), tracks, element_of(cluster_id, simple_block(1, 0, 0, text("kept"))));
    const bytes no_info = file_of(tracks, cluster(0, simple_block(1, 0, 0, text("x"))));
    // The Cluster is looked at before the Info.
    const bytes neither = file_of(tracks, element_of(cluster_id, simple_block(1, 0, 0, text("x"))));
    // `file` is a reference, so the vectors above have to stay alive as long as the table.
    struct {
        const bytes& file;
        const char* message;
    } const cases[] = {
        {no_cluster_timestamp, "Unable to locate cluster timestamp"},
        {no_info, "Failed to read info member"},
        {neither, "Unable to locate cluster timestamp"},
    };
    for (const auto& c : cases) {
        document opened(span_of(c.file));
        frame_clock clock(opened);
        // Taken outside thrown_message: finding the frame must work even where its time cannot be
        // told.
        const frame first = first_frame(opened);
        EXPECT_EQ(thrown_message([&] { clock.time_of(first); }), c.message);
    }
    // The walk by itself needs no Timestamp, so the payload is still to be had from a Cluster
    // without one.
    const document opened(span_of(no_cluster_timestamp));
    EXPECT_EQ(std::string(first_frame(opened).payload.chars()), "kept");
}

// The times of every frame, or the message that asking for one threw.
std::vector<std::string> times_of_frames(const bytes& file) {
    document opened(span_of(file));
    frame_clock clock(opened);
    segment_walk frames(opened.segment_data());
    std::vector<std::string> times;
    frame each;
    while (frames.next(each)) {
        std::string time;
        // An empty message means nothing was thrown, and then `time` holds the number. A throw
        // ends only this one question; the loop goes on, so one list can hold a message for the
        // first frame and a time for the next.
        const std::string message = thrown_message([&] { time = std::to_string(clock.time_of(each).count()); });
        times.push_back(message.empty() ? time : message);
    }
    return times;
}

// A Cluster of unknown size ends where its walk ends it, also for its Timestamp: one stored after
// a block of unknown size is its own, one of a later Cluster is not.
TEST(frame_timestamp, open_ended_cluster_ends_for_its_timestamp_where_its_blocks_end) {
    // Its Timestamp of 7 is the one that must not be borrowed: a first frame at 7000000 would mean
    // the search ran on into this Cluster.
    const bytes later_cluster = cluster(7, simple_block(1, 0, 0, text("b")));
    // Can be followed by a Timestamp of the same Cluster, since that element belongs above the
    // group and so ends it.
    const bytes unknown_group = element_unknown(block_group_id, 1, element_of(block_id, block_body(1, 0, 0, text("a"))));
    // Runs on to the next top-level element, so a Timestamp put right after it would count as
    // block data; hence there is no case with one.
    const bytes unknown_block = element_unknown(simple_block_id, 8, block_body(1, 0, 0, text("a")));
    const std::string missing = "Unable to locate cluster timestamp";
    struct {
        const char* name;
        bytes clusters;
        std::vector<std::string> expected;
    } const cases[] = {
        {"block_group_then_a_later_cluster",
         cat(element_unknown(cluster_id, 8, unknown_group), later_cluster), {missing, "7000000"}},
        {"simple_block_then_a_later_cluster",
         cat(element_unknown(cluster_id, 1, unknown_block), later_cluster), {missing, "7000000"}},
        {"own_timestamp_after_a_block_group",
         cat(element_unknown(cluster_id, 8, unknown_group, uint_element(timestamp_id, 5)), later_cluster),
         {"5000000", "7000000"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(times_of_frames(file_of(segment_info(), tracks, c.clusters)), c.expected) << c.name;
    }
}

// Here the Timestamp lies loose in the Segment, after Cues have ended the Cluster. A search that
// merely went on to the next Timestamp would find 7 and answer 7000000 instead of throwing.
TEST(frame_timestamp, open_ended_cluster_takes_no_timestamp_from_after_its_end) {
    const bytes file = file_of(segment_info(), tracks,
                               element_unknown(cluster_id, 1, simple_block(1, 0, 0, text("x"))),
                               element_of(cues_id), uint_element(timestamp_id, 7));
    document opened(span_of(file));
    frame_clock clock(opened);
    const frame first = first_frame(opened);
    EXPECT_EQ(thrown_message([&] { clock.time_of(first); }), "Unable to locate cluster timestamp");
}

}  // namespace
}  // namespace matroska
