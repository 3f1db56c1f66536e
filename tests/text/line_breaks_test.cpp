// The line-break scan against the regular expression it replaced (" ?\r?\n", every match
// replaced by a space): each case must give the stated text, and the pattern must agree.

#include "text/line_breaks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "extract/extract_case.hpp"
#include "fuzz/text_pattern_reference.hpp"
#include "support/every_short_text.hpp"

namespace cuesift {
namespace {

using fuzzing::spaces_for_line_breaks_by_pattern;
using testing::repeat;

struct break_case {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const break_case& c, std::ostream* out) { *out << c.name; }

class line_breaks : public ::testing::TestWithParam<break_case> {};

TEST_P(line_breaks, match_the_pattern_and_the_stated_text) {
    const break_case& c = GetParam();
    std::string scanned = c.text;
    spaces_for_line_breaks(scanned);
    EXPECT_TRUE(scanned == c.expected) << "scan gave \"" << scanned << '"';
    const std::string by_pattern = spaces_for_line_breaks_by_pattern(c.text);
    EXPECT_TRUE(by_pattern == c.expected) << "pattern gave \"" << by_pattern << '"';
}

INSTANTIATE_TEST_SUITE_P(
    breaks, line_breaks,
    ::testing::Values(
        break_case{"empty", "", ""},
        break_case{"no_breaks", "one line", "one line"},
        break_case{"lf", "a\nb", "a b"},
        break_case{"crlf", "a\r\nb", "a b"},
        break_case{"space_before_crlf_goes", "a \r\nb", "a b"},
        break_case{"only_one_space_goes", "a  \nb", "a  b"},
        break_case{"space_between_cr_and_lf_stays_with_the_cr", "a\r \nb", "a\r b"},
        break_case{"second_cr_stays", "a\r\r\nb", "a\r b"},
        break_case{"lone_cr_stays", "a\rb", "a\rb"},
        break_case{"blank_line_gives_two_spaces", "a\n\nb", "a  b"},
        break_case{"space_after_a_break_goes_with_the_next", "a\n \nb", "a  b"},
        break_case{"breaks_at_the_edges", "\r\nab \n", " ab "}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    long_runs, line_breaks,
    ::testing::Values(
        break_case{"many_lines", repeat("word \r\n", 3000), repeat("word ", 3000)},
        break_case{"many_blank_lines", repeat("\n", 5000), repeat(" ", 5000)},
        break_case{"long_line_without_break", repeat("x", 100000), repeat("x", 100000)}),
    [](const auto& info) { return std::string(info.param.name); });

// Every text of up to eight pieces drawn from the bytes the pattern turns on: the scan and the
// pattern agree on all of them.
TEST(line_breaks_exhaustive, agree_with_the_pattern_on_every_short_text) {
    std::size_t disagreements = 0;
    const std::size_t checked = testing::for_every_short_text({" ", "\r", "\n", "x"}, 8, [&](const std::string& text) {
        std::string scanned = text;
        spaces_for_line_breaks(scanned);
        if (scanned != spaces_for_line_breaks_by_pattern(text) && ++disagreements <= 5) {
            ADD_FAILURE() << "disagree on \"" << text << '"';
        }
    });
    EXPECT_EQ(disagreements, 0u);
    EXPECT_EQ(checked, 87381u);  // 1 + 4 + 4^2 + ... + 4^8: every text was tried
}

}  // namespace
}  // namespace cuesift
