// The override-block scan against the regular expression it replaced ("\{.*?(p1.*p0|)\}" with
// every match removed): each case must give the stated text, and the pattern must agree.

#include "extract/ass_override_blocks.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "extract/extract_case.hpp"
#include "fuzz/override_pattern_reference.hpp"
#include "support/every_short_text.hpp"

namespace cuesift {
namespace {

using fuzzing::remove_override_blocks_by_pattern;
using testing::repeat;

// The expected text holds for the scan and the pattern alike, so a row cannot record a difference
// between them.
struct override_case {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const override_case& c, std::ostream* out) { *out << c.name; }

class override_blocks : public ::testing::TestWithParam<override_case> {};

// Two checks tell the failures apart: if only one fails, that side is wrong; if both fail with the
// same text, look at the row's expected text first.
TEST_P(override_blocks, match_the_pattern_and_the_stated_text) {
    const override_case& c = GetParam();
    // Appended after what the string held, which stays.
    std::string scanned = "kept|";
    append_without_override_blocks(c.text, scanned);
    // Compared inside EXPECT_TRUE so that a failure prints the scanned text once, through the
    // message, and not both strings, which run to thousands of bytes in the long rows.
    EXPECT_TRUE(scanned == "kept|" + c.expected) << "scan gave \"" << scanned << '"';
    const std::string by_pattern = remove_override_blocks_by_pattern(c.text);
    EXPECT_TRUE(by_pattern == c.expected) << "pattern gave \"" << by_pattern << '"';
}

// A block runs from its first open brace to the next close brace, whatever opens between:
// "{a{b}c}d" loses "{a{b}" and keeps "c}d". A brace without its partner is plain text and stays.
INSTANTIATE_TEST_SUITE_P(
    blocks, override_blocks,
    ::testing::Values(
        override_case{"empty", "", ""},
        override_case{"no_blocks", "plain, text", "plain, text"},
        override_case{"style_blocks_and_text_after", "{\\b1}Bold{\\b0} after", "Bold after"},
        override_case{"empty_blocks", "{}{}x{}", "x"},
        override_case{"nested_open_ends_at_first_close", "{a{b}c}d", "c}d"},
        override_case{"open_without_close_stays", "a{b{c", "a{b{c"},
        override_case{"close_then_unclosed_open", "{a}b{c", "b{c"},
        override_case{"lone_close_stays", "a}b", "a}b"},
        override_case{"hard_break_inside_block_goes", "{\\N}a\\N{\\i1}b", "a\\Nb"}),
    [](const auto& info) { return std::string(info.param.name); });

// A drawing needs p1 before the block's first close brace, and then reaches to the last "p0}" on
// the line, taking the text between: "{\p1}a{\p0}b{\p1}c{\p0}d" leaves only "d". Without such an
// end, p1 is an ordinary tag and only its own block goes. The two marks may not overlap, so
// "{p10}" is a plain block.
INSTANTIATE_TEST_SUITE_P(
    drawings, override_blocks,
    ::testing::Values(
        override_case{"closed_drawing", "{\\an7\\p1}m 0 0 l 1 1{\\p0}Exit", "Exit"},
        override_case{"p1_without_p0_loses_only_its_block", "{\\p1}m 0 0", "m 0 0"},
        override_case{"drawing_runs_to_last_p0", "{\\p1}a{\\p0}b{\\p1}c{\\p0}d", "d"},
        override_case{"p0_before_p1_is_a_style_block", "{\\p0}x{\\p1}y", "xy"},
        override_case{"p1_after_last_p0_is_a_style_block", "{\\p1}a{\\p0}b{\\p1}c", "bc"},
        override_case{"p1_after_first_close_is_text", "{a}p1 x{p0}", "p1 x"},
        override_case{"p_and_1_split_by_close", "{p}1 p0}", "1 p0}"},
        override_case{"p0_right_after_p1", "{p1p0}x", "x"},
        override_case{"p1_sharing_no_bytes_with_p0", "{p10}x", "x"},
        override_case{"p0_inside_the_same_block", "{\\p1\\p0}text", "text"},
        override_case{"p0_without_close_brace_is_no_end", "{\\p1}m{\\p0 }x", "mx"},
        override_case{"unclosed_block_closed_by_p0", "{p1 x p0}y", "y"},
        override_case{"unclosed_block_without_p0_close", "{p1 x p0", "{p1 x p0"},
        override_case{"drawing_inside_outer_brace", "{{\\p1}a{\\p0}}b", "}b"},
        override_case{"p0_close_alone_is_text", "x p0} y", "x p0} y"},
        override_case{"break_inside_drawing_goes", "a\\N{\\p1}b\\Nc{\\p0}d", "a\\Nd"}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither a block nor a drawing crosses CR or LF, as the pattern's dot matches neither. In
// "{\p1}a\n{\p0}b" the p0 is out of reach, so each block goes alone and "a\nb" is left.
INSTANTIATE_TEST_SUITE_P(
    line_ends, override_blocks,
    ::testing::Values(
        override_case{"drawing_does_not_reach_the_next_line", "{\\p1}a\n{\\p0}b", "a\nb"},
        override_case{"drawing_does_not_reach_past_cr", "{\\p1}a\r{\\p0}", "a\r"},
        override_case{"block_does_not_span_lf", "{a\nb}c", "{a\nb}c"},
        override_case{"block_does_not_span_cr", "{a\rb}c", "{a\rb}c"},
        override_case{"each_line_its_own_drawing", "{\\p1}a{\\p0}\r\n{\\p1}b{\\p0}c", "\r\nc"},
        override_case{"line_ends_at_the_edges", "\n{x}\r", "\n\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// Inputs where looking ahead to the line's end anew from every open brace would cost time
// quadratic in the length. The rows state only the text, so such a slowdown shows as a slow test,
// not a failed one.
INSTANTIATE_TEST_SUITE_P(
    long_runs, override_blocks,
    ::testing::Values(
        override_case{"many_unclosed_drawings", repeat("{\\p1}m 0 0 ", 3000), repeat("m 0 0 ", 3000)},
        override_case{"many_closed_drawings", repeat("{\\p1}m{\\p0}", 3000) + "x", "x"},
        override_case{"many_opens_one_close", repeat("{", 5000) + "}x", "x"},
        override_case{"many_opens_no_close", repeat("{p1", 5000), repeat("{p1", 5000)},
        override_case{"many_closes", repeat("}", 5000), repeat("}", 5000)},
        override_case{"many_lines_of_unclosed_drawings", repeat("{\\p1}a p0\n", 3000),
                      repeat("a p0\n", 3000)}),
    [](const auto& info) { return std::string(info.param.name); });

// Every text of up to six pieces drawn from the bytes the pattern turns on: the scan and the
// pattern agree on all of them.
TEST(override_blocks_exhaustive, agree_with_the_pattern_on_every_short_text) {
    // "p1" is also "p" followed by "1", so some texts come up more than once. CR stands here for
    // both line ends; LF has its rows above.
    const std::vector<std::string_view> pieces = {"{", "}", "p1", "p0", "p", "1", "\r", "x"};
    // Six pieces are just enough for a drawing closed by a second block: "{", "p1", "}", "{",
    // "p0", "}". One more would make eight times as many texts.
    constexpr std::size_t max_pieces = 6;
    std::string scanned;
    std::size_t disagreements = 0;
    const std::size_t checked =
        testing::for_every_short_text(pieces, max_pieces, [&](const std::string& text) {
            // The scan appends, so the last text's result must go first; the string is kept
            // outside the loop to reuse its memory.
            scanned.clear();
            append_without_override_blocks(text, scanned);
            if (scanned != remove_override_blocks_by_pattern(text)) {
                // Only the first five disagreements are printed, but the increment runs for each
                // one, so the total checked below is complete.
                if (++disagreements <= 5) ADD_FAILURE() << "disagree on \"" << text << '"';
            }
        });
    EXPECT_EQ(disagreements, 0u);
    // Guards against an enumeration that stops early, which would otherwise pass with no
    // disagreements. A change to the pieces or to their greatest number changes this sum.
    EXPECT_EQ(checked, 299593u);  // 1 + 8 + 8^2 + ... + 8^6: every text was tried
}

}  // namespace
}  // namespace cuesift
