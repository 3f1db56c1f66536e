// The markup-tag scan against the regular expression it replaced ("<.*?>", every match removed,
// where `.` is neither CR nor LF): each case must give the stated text, and the pattern must agree.

#include "text/markup_tags.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "extract/extract_case.hpp"
#include "fuzz/text_pattern_reference.hpp"
#include "support/every_short_text.hpp"

namespace cuesift {
namespace {

using fuzzing::remove_markup_tags_by_pattern;
using testing::repeat;

struct tag_case {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const tag_case& c, std::ostream* out) { *out << c.name; }

class markup_tags : public ::testing::TestWithParam<tag_case> {};

TEST_P(markup_tags, match_the_pattern_and_the_stated_text) {
    const tag_case& c = GetParam();
    // Appended after what the string held, which stays.
    std::string scanned = "kept|";
    append_without_markup_tags(c.text, scanned);
    EXPECT_TRUE(scanned == "kept|" + c.expected) << "scan gave \"" << scanned << '"';
    const std::string by_pattern = remove_markup_tags_by_pattern(c.text);
    EXPECT_TRUE(by_pattern == c.expected) << "pattern gave \"" << by_pattern << '"';
}

INSTANTIATE_TEST_SUITE_P(
    tags, markup_tags,
    ::testing::Values(
        tag_case{"empty", "", ""},
        tag_case{"no_tags", "plain text", "plain text"},
        tag_case{"tags_around_words", "<i>Hello</i> <b>there</b>", "Hello there"},
        tag_case{"empty_tag", "a<>b", "ab"},
        tag_case{"tag_ends_at_first_close", "<a>b>c", "b>c"},
        tag_case{"second_open_inside_a_tag", "<a<b>c", "c"},
        tag_case{"lone_close_stays", "a>b", "a>b"},
        tag_case{"open_without_close_stays", "a <b c", "a <b c"},
        tag_case{"open_before_a_whole_tag", "1 < 2 <i>x</i>", "1 x"},
        tag_case{"nul_is_an_ordinary_byte", std::string("<\0>a\0", 5), std::string("a\0", 2)}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    line_ends, markup_tags,
    ::testing::Values(
        tag_case{"tag_does_not_span_lf", "<b\n>x</b>", "<b\n>x"},
        tag_case{"tag_does_not_span_cr", "<b\r>x", "<b\r>x"},
        tag_case{"unclosed_open_then_tag_on_the_next_line", "a<b\n<i>c", "a<b\nc"},
        tag_case{"every_line_its_own_tags", "<i>a</i>\r\n<i>b</i>", "a\r\nb"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    long_runs, markup_tags,
    ::testing::Values(
        tag_case{"many_tags", repeat("<i>x</i>", 3000), repeat("x", 3000)},
        tag_case{"many_opens_one_close", repeat("<", 5000) + ">x", "x"},
        tag_case{"many_opens_no_close", repeat("<a", 5000), repeat("<a", 5000)},
        tag_case{"many_lines_of_unclosed_opens", repeat("<a\n", 3000) + ">", repeat("<a\n", 3000) + ">"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every text of up to seven pieces drawn from the bytes the pattern turns on: the scan and the
// pattern agree on all of them.
TEST(markup_tags_exhaustive, agree_with_the_pattern_on_every_short_text) {
    std::string scanned;
    std::size_t disagreements = 0;
    const std::size_t checked = testing::for_every_short_text({"<", ">", "\r", "\n", "x"}, 7, [&](const std::string& text) {
        scanned.clear();
        append_without_markup_tags(text, scanned);
        if (scanned != remove_markup_tags_by_pattern(text) && ++disagreements <= 5) {
            ADD_FAILURE() << "disagree on \"" << text << '"';
        }
    });
    EXPECT_EQ(disagreements, 0u);
    EXPECT_EQ(checked, 97656u);  // 1 + 5 + 5^2 + ... + 5^7: every text was tried
}

}  // namespace
}  // namespace cuesift
