#include "extract/srt_text_extractor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/extract_case.hpp"

namespace cuesift {
namespace {

using testing::extract_case;
using testing::extract_text;
using testing::span_of;
using namespace std::string_literals;

class srt_extract : public ::testing::TestWithParam<extract_case> {};

TEST_P(srt_extract, gives_exact_text) {
    const extract_case& c = GetParam();
    EXPECT_EQ(extract_text(srt_text_extractor(), span_of(c.payload)), c.expected);
}

// The documented examples, byte for byte.
INSTANTIATE_TEST_SUITE_P(
    worked_examples, srt_extract,
    ::testing::Values(
        extract_case{"tags_and_crlf", "<i>Hello</i>\r\n<b>world</b>", "Hello world"},
        extract_case{"dialogue_lines", "- Who's there?\n- Me.", "- Who's there? - Me."},
        extract_case{"space_before_lf_and_trailing_lf", "Line one \nLine two\n",
                     "Line one Line two "},
        extract_case{"blank_line_gives_two_spaces", "A\n\nB", "A  B"},
        extract_case{"stray_angle_brackets_remove_between", "1 < 2 and 3 > 2", "1  2"},
        extract_case{"tag_across_lines_stays", "<b\n>x</b>", "<b >x"},
        extract_case{"lone_cr_stays", "A\rB", "A\rB"}),
    [](const auto& info) { return testing::case_name(info.param); });

INSTANTIATE_TEST_SUITE_P(
    edge_cases, srt_extract,
    ::testing::Values(
        extract_case{"empty_payload", "", ""},
        extract_case{"font_tag_with_attributes", "<font color=\"#ff0000\">Red</font>", "Red"},
        extract_case{"unclosed_tag_stays", "a <b c", "a <b c"},
        extract_case{"tag_closes_at_first_gt", "<a>b>c", "b>c"},
        extract_case{"tag_across_crlf_stays", "<i\r\n>x", "<i >x"},
        extract_case{"tag_across_lone_cr_stays", "<i\r>x", "<i\r>x"},
        extract_case{"only_one_space_swallowed", "a  \r\nb", "a  b"},
        extract_case{"space_between_cr_and_lf_not_swallowed", "a\r \nb", "a\r b"},
        extract_case{"cr_cr_lf_keeps_first_cr", "a\r\r\nb", "a\r b"},
        extract_case{"leading_and_trailing_spaces_stay", "  a  ", "  a  "},
        extract_case{"whitespace_only", " \t ", " \t "},
        extract_case{"line_break_only", "\r\n", " "},
        extract_case{"tag_removed_before_break_so_space_swallowed", "a <i>\nb", "a b"},
        extract_case{"braces_and_entities_untouched", "{\\an8}Tom&nbsp;&amp;", "{\\an8}Tom&nbsp;&amp;"},
        extract_case{"utf8_text", "<i>\xE2\x99\xAA Caf\xC3\xA9</i>\n\xE2\x99\xAA",
                     "\xE2\x99\xAA Caf\xC3\xA9 \xE2\x99\xAA"},
        extract_case{"invalid_utf8_passes_through", "\xFF<b>\xC3\n\x80", "\xFF\xC3 \x80"},
        extract_case{"nul_ends_the_cue_even_inside_a_tag", "\xFF<\0>\xC3"s + "\0\n\x80"s,
                     "\xFF<"}),
    [](const auto& info) { return testing::case_name(info.param); });

// The text never holds LF, and holds CR only where no LF followed it, whatever the mix.
TEST(srt_extract_bytes, no_lf_survives_and_cr_only_when_alone) {
    const std::string payload = "\r\n\n\r\r\n \n \r\n<\r\n>\r<\n\r>\r \r\n";
    const std::string text = extract_text(srt_text_extractor(), span_of(payload));
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text, "  \r   < >\r< \r>\r ");
}

TEST(srt_extract_large, megabyte_cues_give_their_text) {
    const std::size_t lines = testing::copies_for_a_megabyte("<i>word</i> \r\n");
    const std::string plain = testing::repeat("x", std::size_t{1} << 20);
    const std::vector<extract_case> cases = {
        {"styled_lines", testing::repeat("<i>word</i> \r\n", lines),
         testing::repeat("word ", lines)},
        {"one_long_line", "<b>" + plain + "</b>", plain},
        {"unclosed_tag_before_long_line", "<" + plain + "\n>", "<" + plain + " >"},
    };
    for (const extract_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = extract_text(srt_text_extractor(), span_of(c.payload));
        EXPECT_EQ(text.size(), c.expected.size());
        EXPECT_TRUE(text == c.expected);
    }
}

}  // namespace
}  // namespace cuesift
