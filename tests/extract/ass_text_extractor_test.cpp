/*
 * Checks how the payload of an S_TEXT/ASS block becomes plain text. The rows fix an order of
 * steps: the payload is cut at its first NUL, line ends at its tail are dropped, the fields up to
 * the eighth comma are skipped, override blocks are removed, and each \N left becomes a space.
 * With fewer than eight commas, or with a line end left in the event text, the payload keeps its
 * fields and markup. rows_of ties the tables to the codec name for the shared extracted suite,
 * while the megabyte cases go through expect_large_texts.
 */
#include "extract/ass_text_extractor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/extract_case.hpp"

namespace cuesift {
namespace {

using testing::extract_case;
using testing::extracted;
using testing::row_name;
using testing::rows_of;
using namespace std::string_literals;

// The documented examples, byte for byte.
INSTANTIATE_TEST_SUITE_P(
    ass_worked_examples, extracted,
    rows_of("S_TEXT/ASS", {
        {"hard_break", "0,0,Default,,0,0,0,,Hello\\NWorld", "Hello World"},
        {"style_blocks_and_comma_in_text",
         "3,0,Default,Alice,0,0,0,,{\\i1}Hi{\\i0}, there!", "Hi, there!"},
        {"unclosed_style_run", "4,0,Default,,0,0,0,,{\\b1}Bold{\\b0} and {\\i1}italic",
         "Bold and italic"},
        {"space_before_break_swallowed_not_after",
         "7,0,Default,,0,0,0,,Line one \\N Line two", "Line one  Line two"},
        {"closed_drawing_removed",
         "5,0,Sign,,0,0,0,,{\\an7\\pos(10,10)\\p1}m 0 0 l 100 0 100 100{\\p0}Exit",
         "Exit"},
        {"unclosed_drawing_keeps_commands", "6,0,Sign,,0,0,0,,{\\p1}m 0 0 l 100 0",
         "m 0 0 l 100 0"},
        {"text_between_drawings_removed",
         "8,0,Sign,,0,0,0,,{\\p1}m 0 0{\\p0}Hi{\\p1}m 1 1{\\p0}", ""},
        {"not_an_event_line", "Hello, world", "Hello, world"},
        {"lf_after_eighth_comma_keeps_payload",
         "9,0,Default,,0,0,0,,{\\i1}Hi\\N\nthere",
         "9,0,Default,,0,0,0,,{\\i1}Hi\\N\nthere"}}),
    row_name);

// Line ends are judged after the tail is trimmed: "Hi\r\n" is an ordinary event, but
// "Hi\nthere\r\n" loses only its last CRLF and keeps its fields. A CR or LF before the eighth
// comma does no harm. Rows with a NUL inside need the s suffix, because a plain literal would be
// cut at the first NUL before the extractor saw it. "\xC3" "a" is split because a hex escape would
// otherwise take the a as another digit.
INSTANTIATE_TEST_SUITE_P(
    ass_edge_cases, extracted,
    rows_of("S_TEXT/ASS", {
        {"empty_payload", "", ""},
        {"seven_commas_unchanged", "0,0,Default,,0,0,0,{\\i1}Hi\\N",
         "0,0,Default,,0,0,0,{\\i1}Hi\\N"},
        {"eight_commas_nothing_after", "0,0,Default,,0,0,0,,", ""},
        {"commas_after_eighth_stay", "0,0,Default,,0,0,0,,a,b,,c", "a,b,,c"},
        {"crlf_inside_fields_allowed", "0,0,Def\r\nault,\n,0,0,0\r,,Hi\\Nthere",
         "Hi there"},
        {"cr_after_eighth_comma_keeps_payload", "0,0,Default,,0,0,0,,{\\i1}Hi\rthere",
         "0,0,Default,,0,0,0,,{\\i1}Hi\rthere"},
        {"trailing_crlf_dropped", "0,0,Default,,0,0,0,,Hello {\\i1}world{\\i0}\r\n",
         "Hello world"},
        {"trailing_lf_dropped", "0,0,Default,,0,0,0,,Hi\n", "Hi"},
        {"every_trailing_line_end_dropped", "0,0,Default,,0,0,0,,Hi\r\n\n\r", "Hi"},
        {"line_end_before_trailing_crlf_keeps_payload",
         "0,0,Default,,0,0,0,,Hi\nthere\r\n", "0,0,Default,,0,0,0,,Hi\nthere"},
        {"not_an_event_line_loses_trailing_crlf", "Hello, world\r\n", "Hello, world"},
        {"only_line_ends", "\r\n", ""},
        {"trailing_crlf_before_nul_dropped", "0,0,Default,,0,0,0,,Hi\r\n\0\0"s, "Hi"},
        {"unclosed_drawing_then_style_block",
         "0,0,Sign,,0,0,0,,{\\p1}m 0 0{\\i1}x", "m 0 0x"},
        {"drawing_ends_at_last_p0", "0,0,Sign,,0,0,0,,{\\p1}m{\\p0}a{\\p0}b", "b"},
        {"p1_after_first_close_is_no_drawing",
         "0,0,Sign,,0,0,0,,{\\i1}x{y}p1 z p0}", "xp1 z p0}"},
        {"lone_braces_stay", "0,0,Default,,0,0,0,,a}b{c", "a}b{c"},
        {"block_starts_at_leftmost_open_brace", "0,0,Default,,0,0,0,,{a{b}c", "c"},
        {"break_inside_block_removed_with_it", "0,0,Default,,0,0,0,,{\\N}a\\Nb",
         "a b"},
        {"only_capital_n_breaks", "0,0,Default,,0,0,0,,a\\nb\\hc\\Nd",
         "a\\nb\\hc d"},
        {"only_one_space_swallowed", "0,0,Default,,0,0,0,,a  \\Nb", "a  b"},
        {"break_at_start_and_end", "0,0,Default,,0,0,0,,\\Nx\\N", " x "},
        {"spaces_not_trimmed_or_collapsed", "0,0,Default,,0,0,0,,  a   b  ",
         "  a   b  "},
        {"utf8_text", "0,0,Default,,0,0,0,,Caf\xC3\xA9\\N\xE2\x99\xAA",
         "Caf\xC3\xA9 \xE2\x99\xAA"},
        {"invalid_utf8_passes_through", "0,0,Default,,0,0,0,,\xFF\xC3" "a\x80",
         "\xFF\xC3" "a\x80"},
        {"nul_ends_the_event_text",
         "0,0,Default,,0,0,0,,\xFF\xC3"s + "\0a\0"s + "\x80", "\xFF\xC3"},
        {"nul_in_fields_leaves_no_event_line", "0,0,Def\0ault,,0,0,0,,Hi"s,
         "0,0,Def"},
        {"nul_in_non_event_payload", "a\0b,c"s, "a"}}),
    row_name);

// Events far larger than any real one (a megabyte drawing, a megabyte of styled text) still
// give their text rather than an engine failure.
TEST(ass_extract_large, megabyte_events_give_their_text) {
    // Holds exactly eight commas, so whatever is appended is the event text.
    const std::string fields = "0,0,Sign,,0,0,0,,";
    // Ends in a space, which the unclosed_drawing case expects back, as nothing trims the text.
    const std::string drawing = testing::repeat(
        "l 100 200 ", testing::copies_for_a_megabyte("l 100 200 "));
    // The count is kept because input and expected text must repeat equally often: each
    // "{\i1}word\N, " gives "word , ", the \N having turned into the space.
    const std::size_t styled_count = testing::copies_for_a_megabyte("{\\i1}word\\N, ");
    const std::size_t drawing_blocks = testing::copies_for_a_megabyte("{\\p1}m 0 0 l 1 1");
    // In the last case a single LF near the end of a megabyte of text is enough to return the
    // payload whole, fields included. The many unclosed drawings have no "p0}" to end at, so each
    // loses only its block and keeps its commands.
    const std::vector<extract_case> cases = {
        {"closed_drawing", fields + "{\\an7\\p1}" + drawing + "{\\p0}Exit", "Exit"},
        {"unclosed_drawing", fields + "{\\an7\\p1}" + drawing, drawing},
        {"many_unclosed_drawings", fields + testing::repeat("{\\p1}m 0 0 l 1 1", drawing_blocks),
         testing::repeat("m 0 0 l 1 1", drawing_blocks)},
        {"styled_text", fields + testing::repeat("{\\i1}word\\N, ", styled_count),
         testing::repeat("word , ", styled_count)},
        {"line_break_after_fields", fields + drawing + "\nx", fields + drawing + "\nx"},
    };
    testing::expect_large_texts("S_TEXT/ASS", cases);
}

}  // namespace
}  // namespace cuesift
