/*
 * Checks the exact text that WebVTT cue payloads give through the S_TEXT/WEBVTT extractor, and the
 * trimming of the ends on its own. The extracted rows only supply data for the parameterized test
 * that suite has elsewhere in the test program, while trim calls trim_whitespace directly, so a
 * failure there points at the trimming and not at tags or entities.
 */
#include "extract/webvtt_text_extractor.hpp"

#include <gtest/gtest.h>

#include <ostream>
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
    webvtt_worked_examples, extracted,
    rows_of("S_TEXT/WEBVTT", {
        {"voice_nbsp_and_trailing_lf", "<v Bob>Hello&nbsp;there</v>\nBye\n",
         "Hello there Bye"},
        {"outer_spaces_trimmed", "  <i>Hi</i>  ", "Hi"},
        {"class_and_inner_timestamp", "<c.yellow>One</c>\r\n<00:00:01.500>Two",
         "One Two"},
        {"other_entities_kept", "Tom&nbsp;&amp;&nbsp;Jerry", "Tom &amp; Jerry"},
        {"nbsp_before_lf_swallowed", "a&nbsp;\nb", "a b"},
        {"nbsp_only", "&nbsp;", ""}}),
    row_name);

// Trimming comes last: "<v A>&nbsp;</v>\r\n<i> </i>" is down to three spaces once tags, entity and
// break are replaced, and only then becomes empty. The NUL cut comes before it, so " a \0 b" is
// cut to " a " and ends as "a".
INSTANTIATE_TEST_SUITE_P(
    webvtt_edge_cases, extracted,
    rows_of("S_TEXT/WEBVTT", {
        {"empty_payload", "", ""},
        {"whitespace_only", " \t\n\v\f\r ", ""},
        {"tags_nbsp_and_breaks_only", "<v A>&nbsp;</v>\r\n<i> </i>", ""},
        {"nbsp_in_other_case_stays", "a&NBSP;b&Nbsp;c", "a&NBSP;b&Nbsp;c"},
        {"tag_across_lines_stays", "<v\nBob>Hi", "<v Bob>Hi"},
        {"inner_spaces_and_tabs_kept", "a \t  b", "a \t  b"},
        {"lone_cr_inside_kept_at_ends_trimmed", "\ra\rb\r", "a\rb"},
        {"utf8_no_break_space_not_trimmed", "\xC2\xA0x\xC2\xA0",
         "\xC2\xA0x\xC2\xA0"},
        {"invalid_utf8_passes_through", "\xFF<c>\xC3</c>\x80", "\xFF\xC3\x80"},
        {"nul_ends_the_cue_before_trimming", " a \0 b"s, "a"},
        {"nul_first_gives_empty_text", "\0\xFF<c>x</c>"s, ""}}),
    row_name);

struct trim_case {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const trim_case& c, std::ostream* out) { *out << c.name; }

class trim : public ::testing::TestWithParam<trim_case> {};

TEST_P(trim, removes_only_the_six_whitespace_bytes_at_the_ends) {
    // A copy, because the parameter is const and trim_whitespace edits its argument in place.
    std::string text = GetParam().text;
    trim_whitespace(text);
    EXPECT_EQ(text, GetParam().expected);
}

// "\x1F" "a\x7F" is split because a hex escape takes every hex digit that follows, and the a would
// become part of it. The bytes A0 and 85 count as whitespace in some single-byte locales, but here
// they may be parts of UTF-8 characters and must stay.
INSTANTIATE_TEST_SUITE_P(
    cases, trim,
    ::testing::Values(trim_case{"empty", "", ""},
                      trim_case{"all_six_bytes", " \t\n\v\f\r", ""},
                      trim_case{"both_ends", "\t\n a b \v\f\r", "a b"},
                      trim_case{"nothing_to_trim", "a \t b", "a \t b"},
                      trim_case{"single_byte_kept", "x", "x"},
                      trim_case{"control_bytes_outside_the_six_kept", "\x1F" "a\x7F", "\x1F" "a\x7F"},
                      trim_case{"high_bytes_kept", "\xA0\x85", "\xA0\x85"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(webvtt_extract_large, megabyte_cues_give_their_text) {
    // The unit is 20 bytes, so this is 1048576 / 20 + 1 = 52429 copies. Each gives the four
    // characters "a b ", and the last space is trimmed, hence 4 * lines - 1.
    const std::size_t lines = testing::copies_for_a_megabyte("<v Bob>a&nbsp;b</v>\n");
    const std::string plain = testing::repeat("x", std::size_t{1} << 20);
    const std::vector<extract_case> cases = {
        {"voiced_lines", testing::repeat("<v Bob>a&nbsp;b</v>\n", lines),
         testing::repeat("a b ", lines).substr(0, 4 * lines - 1)},
        {"long_line_in_spaces", "   " + plain + "\r\n   ", plain},
        {"whitespace_megabyte", testing::repeat(" \r\n\t", lines), ""},
    };
    testing::expect_large_texts("S_TEXT/WEBVTT", cases);
}

}  // namespace
}  // namespace cuesift
