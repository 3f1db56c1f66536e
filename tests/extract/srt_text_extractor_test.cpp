/*
 * Checks the exact text that SRT cue payloads give through the S_TEXT/UTF8 extractor. The row
 * tables only supply data: the extracted suite's parameterized test does the comparing, so it must
 * be linked into the same program. The plain tests take a dense mix of line breaks straight to
 * srt_text_extractor, and send large cues through the factory.
 */
#include "extract/srt_text_extractor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/extract_case.hpp"

namespace cuesift {
namespace {

using testing::extract_case;
using testing::extract_text;
using testing::extracted;
using testing::row_name;
using testing::rows_of;
using testing::span_of;
using namespace std::string_literals;

// The documented examples, byte for byte.
INSTANTIATE_TEST_SUITE_P(
    srt_worked_examples, extracted,
    rows_of("S_TEXT/UTF8", {
        {"tags_and_crlf", "<i>Hello</i>\r\n<b>world</b>", "Hello world"},
        {"dialogue_lines", "- Who's there?\n- Me.", "- Who's there? - Me."},
        {"space_before_lf_and_trailing_lf", "Line one \nLine two\n",
         "Line one Line two "},
        {"blank_line_gives_two_spaces", "A\n\nB", "A  B"},
        {"stray_angle_brackets_remove_between", "1 < 2 and 3 > 2", "1  2"},
        {"tag_across_lines_stays", "<b\n>x</b>", "<b >x"},
        {"lone_cr_stays", "A\rB", "A\rB"}}),
    row_name);

// Tags go before breaks are joined: "a <i>\nb" becomes "a \nb", and the break then swallows the
// space, giving "a b". At most one space and the one CR next to the LF go with a break. The NUL
// row needs s literals, because a plain literal would be cut at its NUL.
INSTANTIATE_TEST_SUITE_P(
    srt_edge_cases, extracted,
    rows_of("S_TEXT/UTF8", {
        {"empty_payload", "", ""},
        {"font_tag_with_attributes", "<font color=\"#ff0000\">Red</font>", "Red"},
        {"unclosed_tag_stays", "a <b c", "a <b c"},
        {"tag_closes_at_first_gt", "<a>b>c", "b>c"},
        {"tag_across_crlf_stays", "<i\r\n>x", "<i >x"},
        {"tag_across_lone_cr_stays", "<i\r>x", "<i\r>x"},
        {"only_one_space_swallowed", "a  \r\nb", "a  b"},
        {"space_between_cr_and_lf_not_swallowed", "a\r \nb", "a\r b"},
        {"cr_cr_lf_keeps_first_cr", "a\r\r\nb", "a\r b"},
        {"leading_and_trailing_spaces_stay", "  a  ", "  a  "},
        {"whitespace_only", " \t ", " \t "},
        {"line_break_only", "\r\n", " "},
        {"tag_removed_before_break_so_space_swallowed", "a <i>\nb", "a b"},
        {"braces_and_entities_untouched", "{\\an8}Tom&nbsp;&amp;", "{\\an8}Tom&nbsp;&amp;"},
        {"utf8_text", "<i>\xE2\x99\xAA Caf\xC3\xA9</i>\n\xE2\x99\xAA",
         "\xE2\x99\xAA Caf\xC3\xA9 \xE2\x99\xAA"},
        {"invalid_utf8_passes_through", "\xFF<b>\xC3\n\x80", "\xFF\xC3 \x80"},
        {"nul_ends_the_cue_even_inside_a_tag", "\xFF<\0>\xC3"s + "\0\n\x80"s,
         "\xFF<"}}),
    row_name);

// The text never holds LF, and holds CR only where no LF followed it, whatever the mix.
TEST(srt_extract_bytes, no_lf_survives_and_cr_only_when_alone) {
    // The first CRLF and LF give two spaces, the next CR stays, and the three breaks after it give
    // three spaces. Each < has a line break before its >, so both pairs stay as text.
    const std::string payload = "\r\n\n\r\r\n \n \r\n<\r\n>\r<\n\r>\r \r\n";
    const std::string text = extract_text(srt_text_extractor(), span_of(payload));
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text, "  \r   < >\r< \r>\r ");
}

TEST(srt_extract_large, megabyte_cues_give_their_text) {
    // The unit is 14 bytes, so this is 1048576 / 14 + 1 = 74899 copies.
    const std::size_t lines = testing::copies_for_a_megabyte("<i>word</i> \r\n");
    const std::string plain = testing::repeat("x", std::size_t{1} << 20);
    const std::vector<extract_case> cases = {
        {"styled_lines", testing::repeat("<i>word</i> \r\n", lines),
         testing::repeat("word ", lines)},
        {"one_long_line", "<b>" + plain + "</b>", plain},
        {"unclosed_tag_before_long_line", "<" + plain + "\n>", "<" + plain + " >"},
    };
    testing::expect_large_texts("S_TEXT/UTF8", cases);
}

}  // namespace
}  // namespace cuesift
