/*
 * Supplies WebVTT texts and the cues expected from them to the subtitle_parse test, whose body is
 * in subtitle_parser_test.cpp and must be linked into the same program for these rows to run. That
 * body parses a row's text, then compares the cues, given as start and end in milliseconds with
 * their text, and the number of blocks passed over. The first table holds texts whose cues are
 * read, the second texts with a damaged block. Hours may be missing or long: 00:01.000 is 1000,
 * and 100:00:00.000 is 360,000,000.
 */
#include "subtitle_file/webvtt_parser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "subtitle_file/parse_case.hpp"

namespace subtitle_file {
namespace {

using testing::parse_case;

// Each row's cues are those mkvmerge stores for the same text, except where a comment says.
INSTANTIATE_TEST_SUITE_P(
    webvtt_cues, subtitle_parse,
    ::testing::Values(
        parse_case{"header_note_style_region_skipped", subtitle_format::webvtt,
                   "WEBVTT - title\nKind: captions\n\nNOTE a note\nwith two lines\n\nSTYLE\n::cue { color: red }\n\n"
                   "REGION\nid:r1\n\n1\n00:01.000 --> 00:02.500 align:start line:0\n<v Bob>Hello &nbsp;there</v>\n"
                   "second\n\nid-two\n00:00:03.000 --> 00:00:04.000\nTwo\n",
                   {{1000, 2500, "<v Bob>Hello &nbsp;there</v>\nsecond"}, {3000, 4000, "Two"}}},
        parse_case{"lines_trimmed_and_joined_with_lf", subtitle_format::webvtt,
                   "WEBVTT\r\n\r\n00:01.000 --> 00:02.000\r\n  a  \r\n\tb\r\n", {{1000, 2000, "a\nb"}}},
        parse_case{"zero_length_kept_empty_left_out", subtitle_format::webvtt,
                   "WEBVTT\n\n00:00:05.000 --> 00:00:05.000\nzero\n\n00:00:06.000 --> 00:00:07.000\n\n"
                   "00:00:08.000 --> 00:00:09.000\nlast\n",
                   {{5000, 5000, "zero"}, {8000, 9000, "last"}}},
        parse_case{"hours_of_any_digits", subtitle_format::webvtt, "WEBVTT\n\n100:00:00.000 --> 100:00:01.000\nlong\n",
                   {{360'000'000, 360'001'000, "long"}}},
        // mkvmerge stores cues in file order; a muxer keeps start-time order, as do these.
        parse_case{"out_of_order_sorted", subtitle_format::webvtt,
                   "WEBVTT\n\n00:03.000 --> 00:04.000\nsecond\n\n00:00.500 --> 00:01.000\nfirst\n",
                   {{500, 1000, "first"}, {3000, 4000, "second"}}},
        // mkvmerge takes these two for text of the cue before; browsers read them as cues.
        parse_case{"timing_line_ends_the_payload", subtitle_format::webvtt,
                   "WEBVTT\n\n00:01.000 --> 00:02.000\none\n00:03.000 --> 00:04.000\ntwo\n",
                   {{1000, 2000, "one"}, {3000, 4000, "two"}}},
        parse_case{"arrow_without_spaces", subtitle_format::webvtt,
                   "WEBVTT\n\n00:00:10.000-->00:00:11.000\nnospace arrow\n", {{10000, 11000, "nospace arrow"}}}),
    testing::case_name);

// The last number in a row is the count of blocks passed over. A block counts once however many
// lines it has: "id", "some text" and "more" make 1. Damage does not end the reading, so the cue
// at 16000 is still given after the block with 00:00:14.00. A blank line closes a cue, which
// leaves "tail text" as a block of its own with no timing. An end before the start, 16 s to 15 s,
// loses the cue, whereas equal times are kept, as zero_length_kept_empty_left_out shows.
INSTANTIATE_TEST_SUITE_P(
    webvtt_damaged_blocks, subtitle_parse,
    ::testing::Values(
        parse_case{"text_after_a_blank_line_is_no_cue", subtitle_format::webvtt,
                   "WEBVTT\n\n00:00:12.000 --> 00:00:13.000\nwith blank\n\ntail text\n",
                   {{12000, 13000, "with blank"}}, 1},
        parse_case{"milliseconds_of_two_digits", subtitle_format::webvtt,
                   "WEBVTT\n\n00:00:14.00 --> 00:00:15.000\ntwo digit ms\n\n00:00:16.000 --> 00:00:17.000\nok\n",
                   {{16000, 17000, "ok"}}, 1},
        parse_case{"minutes_past_59", subtitle_format::webvtt, "WEBVTT\n\n00:60:00.000 --> 01:00:01.000\nx\n", {}, 1},
        parse_case{"ends_before_it_starts", subtitle_format::webvtt, "WEBVTT\n\n00:00:16.000 --> 00:00:15.000\nback\n", {}, 1},
        parse_case{"identifier_then_no_timing", subtitle_format::webvtt, "WEBVTT\n\nid\nsome text\nmore\n\n00:01.000 --> 00:02.000\nok\n",
                   {{1000, 2000, "ok"}}, 1}),
    testing::case_name);

}  // namespace
}  // namespace subtitle_file
