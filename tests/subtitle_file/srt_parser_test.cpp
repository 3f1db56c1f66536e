#include "subtitle_file/srt_parser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "subtitle_file/parse_case.hpp"

namespace subtitle_file {
namespace {

using testing::parse_case;

// Each row's cues are those mkvmerge stores for the same text, except where a comment says.
INSTANTIATE_TEST_SUITE_P(
    srt_blocks, subtitle_parse,
    ::testing::Values(
        parse_case{"numbered_blocks_crlf", subtitle_format::srt,
                   "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello <i>there</i>\r\nsecond line\r\n\r\n"
                   "2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n",
                   {{1000, 2500, "Hello <i>there</i>\r\nsecond line"}, {3000, 4000, "Two"}}},
        parse_case{"lf_lines_joined_with_crlf_each_trimmed", subtitle_format::srt,
                   "1\n00:00:01,000 --> 00:00:02,000\n  a  \n\tb\t\n",
                   {{1000, 2000, "a\r\nb"}}},
        parse_case{"dot_one_digit_hour_and_coordinates", subtitle_format::srt,
                   "1\n0:00:03.000 --> 00:00:04,000 X1:10 X2:20 Y1:5 Y2:6\nDotted\n",
                   {{3000, 4000, "Dotted"}}},
        parse_case{"short_fractions_are_tenths_and_hundredths", subtitle_format::srt,
                   "8\n00:00:14,5 --> 00:00:15,25\nshort\n", {{14500, 15250, "short"}}},
        parse_case{"blank_line_inside_text_kept_when_no_block_follows", subtitle_format::srt,
                   "5\n00:00:08,000 --> 00:00:09,000\nBlank inside\n\n\ncontinues\n\n",
                   {{8000, 9000, "Blank inside\r\n\r\n\r\ncontinues"}}},
        parse_case{"whitespace_only_line_is_blank", subtitle_format::srt,
                   "1\n00:00:01,000 --> 00:00:02,000\none\n\t \n2\n00:00:03,000 --> 00:00:04,000\ntwo\n",
                   {{1000, 2000, "one"}, {3000, 4000, "two"}}},
        parse_case{"number_without_timing_is_text", subtitle_format::srt,
                   "1\n00:00:01,000 --> 00:00:02,000\nCount:\n\n42\nand more\n",
                   {{1000, 2000, "Count:\r\n\r\n42\r\nand more"}}},
        parse_case{"timing_line_without_blank_is_text", subtitle_format::srt,
                   "1\n00:00:01,000 --> 00:00:02,000\nA\n00:00:03,000 --> 00:00:04,000\n",
                   {{1000, 2000, "A\r\n00:00:03,000 --> 00:00:04,000"}}},
        // mkvmerge reads a file only when it starts with a number, and takes a timing line
        // after a blank one for text; players, and this reader, take it for a block.
        parse_case{"number_line_optional", subtitle_format::srt,
                   "00:00:01,000 --> 00:00:02,000\nOne\n\n00:00:03,000 --> 00:00:04,000\nTwo\n",
                   {{1000, 2000, "One"}, {3000, 4000, "Two"}}},
        parse_case{"out_of_order_sorted_stably", subtitle_format::srt,
                   "1\n00:00:05,000 --> 00:00:06,000\nlate\n\n2\n00:00:01,000 --> 00:00:02,000\nfirst\n\n"
                   "3\n00:00:01,000 --> 00:00:03,000\nsecond\n",
                   {{1000, 2000, "first"}, {1000, 3000, "second"}, {5000, 6000, "late"}}},
        parse_case{"empty_and_zero_length_cues_left_out", subtitle_format::srt,
                   "1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:03,000\nzero\n\n"
                   "3\n00:00:04,000 --> 00:00:05,000\nkept\n",
                   {{4000, 5000, "kept"}}},
        parse_case{"hours_past_99", subtitle_format::srt, "1\n99:59:59,999 --> 100:00:00,000\nbig\n",
                   {{359'999'999, 360'000'000, "big"}}},
        parse_case{"no_final_line_break", subtitle_format::srt, "1\n00:00:01,000 --> 00:00:02,000\nend", {{1000, 2000, "end"}}},
        // The usual form, read in place, and its near misses, read the general way: alike.
        parse_case{"usual_times_with_minutes_and_seconds_past_59", subtitle_format::srt,
                   "1\n00:75:99,999 --> 02:00:00,000\nx\n", {{4'599'999, 7'200'000, "x"}}},
        parse_case{"usual_timing_then_coordinates", subtitle_format::srt,
                   "1\n00:00:01,000 --> 00:00:02,000 X1:10 X2:20\nx\n", {{1000, 2000, "x"}}},
        parse_case{"number_line_with_blanks_after_it", subtitle_format::srt,
                   "1 \t\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n", {{1000, 2000, "x"}}},
        parse_case{"timing_line_ending_in_two_crs", subtitle_format::srt,
                   "1\n00:00:01,000 --> 00:00:02,000\r\r\nx\n", {{1000, 2000, "x"}}},
        parse_case{"timing_line_starting_with_a_blank", subtitle_format::srt,
                   "1\n 00:00:01,000 --> 00:00:02,000\nx\n", {{1000, 2000, "x"}}},
        parse_case{"timing_line_at_the_end_of_the_text", subtitle_format::srt,
                   "1\n00:00:01,000 --> 00:00:02,000\nx\n\n2\n00:00:03,000 --> 00:00:04,000", {{1000, 2000, "x"}}},
        parse_case{"empty_file", subtitle_format::srt, "", {}}),
    testing::case_name);

// mkvmerge drops a backwards cue silently and gives up on a file at a broken timing line; here
// each is one block passed over, and reading goes on.
INSTANTIATE_TEST_SUITE_P(
    srt_damaged_blocks, subtitle_parse,
    ::testing::Values(
        parse_case{"ends_before_it_starts", subtitle_format::srt,
                   "1\n00:00:05,000 --> 00:00:04,000\nbackwards\n\n2\n00:00:06,000 --> 00:00:07,000\nok\n",
                   {{6000, 7000, "ok"}}, 1},
        parse_case{"broken_timing_after_number", subtitle_format::srt,
                   "1\n00:00:0x,000 --> 00:00:02,000\nlost\nlost too\n\n2\n00:00:03,000 --> 00:00:04,000\nok\n",
                   {{3000, 4000, "ok"}}, 1},
        parse_case{"broken_timing_without_number", subtitle_format::srt,
                   "00:00 --> 00:01\nlost\n\n2\n00:00:03,000 --> 00:00:04,000\nok\n",
                   {{3000, 4000, "ok"}}, 1},
        parse_case{"absurd_times", subtitle_format::srt,
                   "1\n9999999999:00:00,000 --> 00:00:02,000\nx\n\n"
                   "2\n999999999:00:00,000 --> 999999999:00:01,000\ny\n\n"
                   "3\n00:00:03,000 --> 00:00:04,000\nok\n",
                   {{3000, 4000, "ok"}}, 2},
        parse_case{"text_before_the_first_block", subtitle_format::srt,
                   "junk\nmore junk\n\nother junk\n\n1\n00:00:01,000 --> 00:00:02,000\nok\n",
                   {{1000, 2000, "ok"}}, 2},
        parse_case{"binary_bytes", subtitle_format::srt, std::string("\x1a\x45\xdf\xa3\0\0\n\xff\xfe\n", 10), {}, 1}),
    testing::case_name);

}  // namespace
}  // namespace subtitle_file
