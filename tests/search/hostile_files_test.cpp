// Hostile files built byte by byte and searched whole: each search must end, report what it can
// and go on past the damage where the layout allows it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/targets.hpp"
#include "search/plain_matcher.hpp"
#include "search/regex_matcher.hpp"
#include "matroska/element_ids.hpp"
#include "support/ebml_writer.hpp"
#include "support/matroska_builder.hpp"

namespace {

using namespace ebml_writer;
using namespace matroska;
using namespace matroska_builder;
using cuesift::fuzzing::search_bytes;
using cuesift::fuzzing::search_outcome;
using std::chrono::nanoseconds;

constexpr std::uint64_t max_u64 = ~std::uint64_t{0};
constexpr std::uint64_t max_known_size = (std::uint64_t{1} << 56) - 2;

// Searched from an exact-size copy, so a read past the end is caught under AddressSanitizer.
search_outcome search(const bytes& file, const cuesift::matcher& with) {
    const bytes exact(file.begin(), file.end());
    return search_bytes(span_of(exact), with);
}

search_outcome search(const bytes& file) { return search(file, cuesift::plain_matcher("", {})); }

std::vector<std::string> texts(const search_outcome& outcome) {
    std::vector<std::string> found;
    for (const auto& match : outcome.matches) found.push_back(match.text);
    return found;
}

using strings = std::vector<std::string>;

struct hostile_case {
    const char* name;
    bytes file;
    strings expected_texts;
    std::string expected_error;  // empty: the search ends without one
};

class hostile_file : public ::testing::TestWithParam<hostile_case> {};

TEST_P(hostile_file, search_ends_with_what_can_be_read) {
    const hostile_case& c = GetParam();
    const search_outcome outcome = search(c.file);
    EXPECT_EQ(texts(outcome), c.expected_texts);
    EXPECT_EQ(outcome.error.value_or(""), c.expected_error);
}

// A SeekHead whose entries name Tracks at the given positions; when none holds it, the real
// Tracks is found by the search of the Segment.
bytes seek_to_tracks(std::initializer_list<std::uint64_t> positions) {
    bytes entries;
    for (const std::uint64_t position : positions) {
        entries = cat(entries, element_of(seek_entry_id, element_of(seek_id_id, id_bytes(tracks_id)),
                                          uint_element(seek_position_id, position, 8)));
    }
    return element_of(seek_head_id, entries);
}

// Elements nested depth deep around a core, each size field 8 bytes wide (built outside in,
// without copying the inner levels again for every level).
bytes nested(std::uint32_t id, int depth, const bytes& core) {
    const bytes id_part = id_bytes(id);
    bytes out;
    std::uint64_t inner = core.size() + static_cast<std::uint64_t>(depth - 1) * (id_part.size() + 8);
    for (int level = 0; level < depth; ++level) {
        append_all(out, id_part, size_bytes(inner, 8));
        inner -= id_part.size() + 8;
    }
    return cat(out, core);
}

// A laced SimpleBlock: flags pick the scheme, then the lace header and the frame data.
bytes laced(std::uint8_t flags, const bytes& lace_header, const bytes& data) {
    return element_of(simple_block_id, block_body(1, 0, flags, cat(lace_header, data)));
}

bytes xiph_255_frames_too_long() {
    bytes sizes = raw({0xFE});  // 255 frames: 254 coded sizes of 255 + 0 each
    for (int i = 0; i < 254; ++i) sizes = cat(sizes, raw({0xFF, 0x00}));
    return laced(0x82, sizes, repeat('x', 1000));
}

bytes ebml_255_frames_of_huge_size() {
    // The first size is the largest an 8-byte vint holds; 253 differences of +8192 follow.
    bytes sizes = cat(raw({0xFE}), raw({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
    for (int i = 0; i < 253; ++i) sizes = cat(sizes, raw({0x7F, 0xFF}));
    return laced(0x86, sizes, repeat('x', 100));
}

INSTANTIATE_TEST_SUITE_P(
    damage, hostile_file,
    ::testing::Values(
        hostile_case{"segment_claims_near_2_pow_56_bytes",
                     cat(matroska_header(), element_claiming(segment_id, max_known_size, 8,
                                                             cat(segment_info(), srt_tracks(), cluster(0, subtitle("a"))))),
                     {"a"}, ""},
        hostile_case{"cluster_child_claims_near_2_pow_56_bytes",
                     file_of(cat(segment_info(), srt_tracks(),
                                 cluster(0, cat(subtitle("a"), element_claiming(void_id, max_known_size,
                                                                                8, raw({1, 2})))),
                                 cluster(9, subtitle("b")))),
                     {"a", "b"}, ""},
        hostile_case{"seek_positions_whose_sum_with_the_segment_overflows",
                     file_of(cat(seek_to_tracks({max_u64, max_u64 - 40, std::uint64_t{1} << 63}),
                                 segment_info(), srt_tracks(), cluster(0, subtitle("a")))),
                     {"a"}, ""},
        hostile_case{"xiph_255_frames_adding_up_past_the_block",
                     file_of(cat(segment_info(), srt_tracks(),
                                 cluster(0, cat(xiph_255_frames_too_long(), subtitle("after"))))),
                     {"after"}, ""},
        hostile_case{"ebml_255_frames_of_size_near_2_pow_56",
                     file_of(cat(segment_info(), srt_tracks(),
                                 cluster(0, cat(ebml_255_frames_of_huge_size(), subtitle("after"))))),
                     {"after"}, ""},
        hostile_case{"ebml_lace_difference_below_zero",
                     file_of(cat(segment_info(), srt_tracks(),
                                 cluster(0, cat(laced(0x86, raw({0x02, 0x82, 0x80}), text("abcdef")),
                                                subtitle("after"))))),
                     {"after"}, ""},
        hostile_case{"blocks_shorter_than_their_header",
                     file_of(cat(segment_info(), srt_tracks(),
                                 cluster(0, cat(element_of(simple_block_id), element_of(simple_block_id, raw({0x81})),
                                                element_of(simple_block_id, raw({0x81, 0x00, 0x00})),
                                                element_of(simple_block_id, raw({0x81, 0x00, 0x00, 0x86})),
                                                element_of(block_group_id, element_of(block_id, raw({0x40}))),
                                                subtitle("after"))))),
                     {"after"}, ""},
        hostile_case{"block_names_no_track_after_a_match",
                     file_of(cat(segment_info(), srt_tracks(),
                                 cluster(0, cat(subtitle("a"),
                                                element_of(simple_block_id, raw({0x85, 0, 0, 0x80, 'b'})),
                                                subtitle("never reached"))))),
                     {"a"}, "Tried to construct frame with invalid track"},
        hostile_case{"cluster_without_timestamp",
                     file_of(cat(segment_info(), srt_tracks(), element_of(cluster_id, subtitle("a")))), {},
                     "Unable to locate cluster timestamp"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(hostile_file, timestamps_wrap_in_64_bits) {
    const struct {
        const char* name;
        std::uint64_t cluster_timestamp;
        std::int16_t timecode;
        std::uint64_t scale;
        std::int64_t expected_ns;
    } cases[] = {
        {"timestamp_plus_timecode_wraps_to_zero", max_u64, 1, 1, 0},
        {"negative_timecode_below_zero", 0, -10, 1000000, -10000000},
        {"scale_at_the_top", 1000, 0, max_u64, -1000},
        {"product_wraps", std::uint64_t{1} << 62, 0, 8, 0},
    };
    for (const auto& c : cases) {
        const bytes file = file_of(cat(segment_info(c.scale), srt_tracks(),
                                       cluster(c.cluster_timestamp, subtitle("a", c.timecode))));
        const search_outcome outcome = search(file);
        ASSERT_EQ(outcome.matches.size(), 1u) << c.name << ": " << outcome.error.value_or("");
        EXPECT_EQ(outcome.matches[0].timestamp, nanoseconds(c.expected_ns)) << c.name;
    }
}

TEST(hostile_file, track_number_at_the_top_of_eight_bytes) {
    const std::uint64_t number = max_known_size;
    const bytes block = element_of(simple_block_id, cat(size_bytes(number, 8), raw({0, 0, 0x80}), text("a")));
    const bytes file = file_of(cat(segment_info(), element_of(tracks_id, track_entry(number, "S_TEXT/UTF8")), cluster(0, block)));
    EXPECT_EQ(texts(search(file)), strings{"a"});
}

// A Void whose whole encoding, header included, is `total` bytes (at least 9).
bytes void_of(std::uint64_t total) { return element_sized(void_id, 8, repeat(0, total - 9)); }

// Unknown sizes in every width, on elements standing last in their parent, where the unknown size
// covers the rest of the parent; on the EBML header it swallows the Segment. Up to three bytes
// wide, each element holds more than the size its field states when read as a number, so such a
// reading would cut it short (wider fields state 256 MiB and more); the EBML header holds exactly
// that many, so that such a reading would end it right where the Segment starts.
TEST(hostile_file, unknown_sizes_in_every_width) {
    for (unsigned width = 1; width <= 8; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        const bool testable = width <= 3;
        const std::uint64_t as_number = (std::uint64_t{1} << (7 * width)) - 1;
        const bytes padding = testable ? void_of(as_number + 1) : bytes{};
        const std::string long_text = testable ? std::string(as_number + 1, 'a') : "a";
        const bytes doc_type = string_element(doc_type_id, "matroska");
        const bytes header_rest = testable ? void_of(as_number - doc_type.size()) : bytes{};
        const bytes cluster_body = cat(uint_element(timestamp_id, 5), padding, subtitle("a"));
        const struct {
            const char* name;
            bytes file;
            strings expected_texts;
            std::string expected_error;
        } cases[] = {
            {"segment", cat(matroska_header(), element_unknown(segment_id, width, segment_info(), srt_tracks(), padding,
                                                      cluster(5, subtitle("a")))),
             {"a"}, ""},
            {"cluster", file_of(cat(segment_info(), srt_tracks(), element_unknown(cluster_id, width, cluster_body))),
             {"a"}, ""},
            {"cluster_before_another",
             file_of(cat(segment_info(), srt_tracks(), element_unknown(cluster_id, width, cluster_body),
                         cluster(9, subtitle("b")))),
             {"a", "b"}, ""},
            {"simple_block", file_of(cat(segment_info(), srt_tracks(), element_of(cluster_id, uint_element(timestamp_id, 5),
                                       element_unknown(simple_block_id, width, block_body(1, 0, 0x80, text(long_text)))))),
             {long_text}, ""},
            {"block_group", file_of(cat(segment_info(), srt_tracks(), element_of(cluster_id, uint_element(timestamp_id, 5),
                                      element_unknown(block_group_id, width, padding,
                                                      element_of(block_id, block_body(1, 0, 0, text("a"))))))),
             {"a"}, ""},
            {"track_entry", file_of(cat(segment_info(), element_of(tracks_id, element_unknown(track_entry_id, width,
                                      padding, uint_element(track_number_id, 1), uint_element(track_uid_id, 7),
                                      uint_element(track_type_id, 0x11), string_element(codec_id_id, "S_TEXT/UTF8"))),
                                      cluster(5, subtitle("a")))),
             {"a"}, ""},
            {"info_last", file_of(cat(srt_tracks(), cluster(5, subtitle("a")),
                                      element_unknown(info_id, width, padding, string_element(muxing_app_id, "m"),
                                                      string_element(writing_app_id, "w")))),
             {"a"}, ""},
            {"ebml_header", cat(element_unknown(ebml_id, width, doc_type, header_rest),
                                element_of(segment_id, segment_info(), srt_tracks(), cluster(5, subtitle("a")))),
             {}, "Invalid matroska file - missing segment"},
        };
        for (const auto& c : cases) {
            const search_outcome outcome = search(c.file);
            EXPECT_EQ(texts(outcome), c.expected_texts) << c.name;
            EXPECT_EQ(outcome.error.value_or(""), c.expected_error) << c.name;
        }
    }
}

// Deep nesting: the reader walks one level at a time, so depth costs neither stack nor time. A
// Cluster met inside a Cluster ends the outer one, as after a damaged size field, so the walk
// reaches the innermost Cluster once, and the one after all of them.
TEST(hostile_file, ten_thousand_nested_master_elements) {
    const bytes groups = nested(block_group_id, 10000, subtitle("deep"));
    const bytes clusters = nested(cluster_id, 10000, cluster(0, subtitle("deep")));
    const bytes file = file_of(cat(segment_info(), srt_tracks(), cluster(0, cat(groups, subtitle("a"))), clusters,
                                   cluster(1, subtitle("b"))));
    EXPECT_EQ(texts(search(file)), (strings{"a", "deep", "b"}));
}

// Work that must grow with the file, not with its square: a chain of SeekHeads, a Timestamp stored
// after its Cluster's blocks, and a long track list. Each of these once took minutes at this size.
TEST(hostile_file, long_chains_and_lists_are_read_once_each) {
    constexpr int count = 200000;
    const bytes one_block = subtitle("a");
    bytes blocks;
    for (int i = 0; i < count; ++i) append_all(blocks, one_block);

    {
        SCOPED_TRACE("SeekHeads naming the next one, 200,000 long");
        const auto seek_head = [](std::uint64_t next) {
            return element_sized(seek_head_id, 1,
                                 element_sized(seek_entry_id, 1, element_of(seek_id_id, id_bytes(seek_head_id)),
                                               uint_element(seek_position_id, next, 8)));
        };
        const std::uint64_t size = seek_head(0).size();
        bytes chain;
        for (std::uint64_t i = 0; i < count; ++i) append_all(chain, seek_head((i + 1) * size));
        const bytes file = file_of(cat(chain, segment_info(), srt_tracks(), cluster(0, subtitle("a"))));
        EXPECT_EQ(texts(search(file)), strings{"a"});
    }
    {
        SCOPED_TRACE("a Timestamp after 200,000 blocks");
        const bytes file = file_of(cat(segment_info(), srt_tracks(),
                                       element_of(cluster_id, blocks, uint_element(timestamp_id, 7))));
        const search_outcome outcome = search(file);
        ASSERT_EQ(outcome.matches.size(), static_cast<std::size_t>(count)) << outcome.error.value_or("");
        EXPECT_EQ(outcome.matches.back().timestamp, nanoseconds(7000000));
    }
    {
        SCOPED_TRACE("200,000 track entries, the subtitle track last");
        bytes entries;
        for (std::uint64_t number = 2; number < count; ++number) {
            append_all(entries, track_entry(number, "V_X", 1));
        }
        append_all(entries, track_entry(1, "S_TEXT/UTF8"));
        const bytes file = file_of(cat(segment_info(), element_of(tracks_id, entries), cluster(0, blocks)));
        const search_outcome outcome = search(file);
        EXPECT_EQ(outcome.matches.size(), static_cast<std::size_t>(count)) << outcome.error.value_or("");
        EXPECT_FALSE(outcome.error);
    }
}

// A 100 MB subtitle event: extraction and matching finish and give the whole text.
TEST(hostile_file, hundred_megabyte_subtitle_payload) {
    constexpr std::size_t size = 100 * 1000 * 1000;
    const std::string line = "<i>a line of text</i>\r\n";
    std::string payload;
    payload.reserve(size + line.size());
    while (payload.size() < size) payload += line;
    payload += "needle";
    const bytes block = cat(raw({0x81, 0, 0, 0x80}), text(payload));
    const bytes file = file_of(cat(segment_info(), srt_tracks(),
                                   element_of(cluster_id, uint_element(timestamp_id, 0),
                                              element_of(simple_block_id, block))));
    const search_outcome outcome = search(file, cuesift::plain_matcher("needle", {}));
    ASSERT_EQ(outcome.matches.size(), 1u) << outcome.error.value_or("");
    const std::string& found = outcome.matches[0].text;
    const std::size_t lines = (payload.size() - 6) / line.size();
    EXPECT_EQ(found.size(), lines * std::string("a line of text ").size() + 6);
    EXPECT_EQ(found.substr(found.size() - 21), "a line of text needle");
    EXPECT_EQ(outcome.matches[0].span.position, found.size() - 6);
}

// Catastrophic backtracking ends promptly: with no match when the engine sees that the text cannot
// hold one, otherwise at the engine's limit, a reported error for the file.
TEST(hostile_file, pathological_expressions_end) {
    const bytes file = file_of(cat(segment_info(), srt_tracks(),
                                   cluster(0, cat(subtitle(std::string(100000, 'a')),
                                                  subtitle(std::string(1000, 'a') + "c")))));
    const search_outcome no_b = search(file, cuesift::regex_matcher("(a*)*b", {}));
    EXPECT_TRUE(no_b.matches.empty());
    if (no_b.error) {
        EXPECT_NE(no_b.error->find("limit"), std::string::npos) << *no_b.error;
    }
    // No single byte is required here, so the engine has to try, and gives up at its limit
    // before the second subtitle, which would match.
    const search_outcome b_or_c = search(file, cuesift::regex_matcher("(a*)*(b|c$)", {}));
    EXPECT_TRUE(b_or_c.matches.empty());
    EXPECT_NE(b_or_c.error.value_or("").find("limit"), std::string::npos) << b_or_c.error.value_or("");
}

}  // namespace
