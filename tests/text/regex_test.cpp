/*
 * Pins down the pattern dialect and the replacement behaviour that callers of regex rely on. One
 * table drives find() and checks the byte span of the first match; a second runs the same
 * replacement through three forms of replace_all and expects identical text. The remaining tests
 * cover whole-text anchoring, the errors for a bad pattern and for a search the engine abandons,
 * and subjects of about a megabyte.
 */
#include "text/regex.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cuesift {
namespace {

struct find_case {
    const char* name;
    std::string pattern;
    bool ignore_case;
    std::string text;
    // nullopt means that the pattern must not match anywhere in the text.
    std::optional<regex_span> expected;
};

class regex_find : public ::testing::TestWithParam<find_case> {};

TEST_P(regex_find, gives_first_match_in_bytes) {
    const find_case& c = GetParam();
    regex expression(c.pattern, {.ignore_case = c.ignore_case});
    std::optional<regex_span> found = expression.find(c.text);
    // ASSERT stops the case here on a mismatch, so below, a found span guarantees that the
    // expected one can be dereferenced too.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
        EXPECT_EQ(found->position, c.expected->position);
        EXPECT_EQ(found->length, c.expected->length);
    }
}

// Spans count bytes, not characters: in dot_takes_one_byte the last character is C3 A9 and the dot
// takes only C3, hence length 4. Only LF starts or ends a line for ^ and $, while a dot stops at
// CR as well. Case names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    dialect, regex_find,
    ::testing::Values(
        find_case{"dot_skips_lf", "a.b", false, "a\nb", std::nullopt},
        find_case{"dot_skips_cr", "a.b", false, "a\rb", std::nullopt},
        find_case{"dot_takes_one_byte", "caf.", false, "caf\xC3\xA9", regex_span{0, 4}},
        find_case{"class_takes_cr_and_lf", "a[^,]b", false, "a\rb a\nb", regex_span{0, 3}},
        find_case{"escaped_dot_is_literal", "a\\.b", false, "axb a.b", regex_span{4, 3}},
        find_case{"dot_in_class_is_literal", "[.]", false, "ab.", regex_span{2, 1}},
        find_case{"caret_after_lf", "^b", false, "a\nb", regex_span{2, 1}},
        find_case{"caret_not_after_cr", "^b", false, "a\rb", std::nullopt},
        find_case{"caret_after_final_lf", "^", false, "a\n", regex_span{0, 0}},
        find_case{"dollar_before_lf", "a$", false, "a\nb", regex_span{0, 1}},
        find_case{"dollar_not_before_cr", "a$", false, "a\rb", std::nullopt},
        find_case{"ignore_case_ascii", "HELLO", true, "well, hello there", regex_span{6, 5}},
        find_case{"ignore_case_not_beyond_ascii", "\xC3\x89", true, "\xC3\xA9", std::nullopt},
        find_case{"empty_pattern_matches_empty", "", false, "abc", regex_span{0, 0}},
        find_case{"star_can_be_empty", "x*", false, "abc", regex_span{0, 0}},
        find_case{"alternation_in_order", "a|ab", false, "ab", regex_span{0, 1}},
        find_case{"lazy_quantifier", "<.*?>", false, "<a><b>", regex_span{0, 3}},
        find_case{"empty_class_never_matches", "a[]", false, "a]", std::nullopt},
        find_case{"negated_empty_class_takes_anything", "a[^]", false, "a\n", regex_span{0, 2}},
        find_case{"quoted_dot_is_literal", "\\Q.\\E", false, "ab.", regex_span{2, 1}},
        find_case{"posix_class_then_dot", "[[:digit:].]x", false, "a.x", regex_span{1, 2}},
        find_case{"unset_backreference_matches_empty", "(a)?\\1b", false, "b", regex_span{0, 1}},
        find_case{"unicode_escape", "\\u0041", false, "zA", regex_span{1, 1}},
        find_case{"nul_byte_in_text", "b", false, std::string("a\0b", 3), regex_span{2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(regex, whole_text_anchoring_gives_group) {
    // The prefix takes "a,", so group 1 is "b,c" at position 2 with length 3. With whole_text, $
    // does not match before an inner LF, and the dot cannot cross it, so the second text has no
    // match.
    regex event("^[^,]*,(.*)$", {}, regex::anchoring::whole_text);
    std::optional<regex_span> group = event.find("a,b,c", 0, 1);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->position, 2u);
    EXPECT_EQ(group->length, 3u);
    EXPECT_FALSE(event.find("a,b\nc", 0, 1));
}

TEST(regex, replace_all_resumes_after_each_match_and_inserts_literally) {
    regex tag("<.*?>");
    // Both tags go and "<c" stays because no ">" closes it. "$1" must come out as those two
    // characters, not as a group reference.
    EXPECT_EQ(tag.replace_all("<i>a</i>b<c", "$1"), "$1a$1b<c");
    EXPECT_EQ(tag.replace_all("", "x"), "");
    EXPECT_EQ(tag.replace_all("none", "x"), "none");
}

// Replacements no longer than their matches, as the extractors make them: the copy, the text
// appended to what a string already holds, and the rewrite in place all give the same bytes.
struct shrinking_replace_case {
    const char* name;
    std::string pattern;
    std::string replacement;
    std::string text;
    std::string expected;
};

class shrinking_replace : public ::testing::TestWithParam<shrinking_replace_case> {};

TEST_P(shrinking_replace, gives_the_same_text_copied_appended_and_in_place) {
    const shrinking_replace_case& c = GetParam();
    const regex pattern(c.pattern);
    EXPECT_EQ(pattern.replace_all(c.text, c.replacement), c.expected);
    std::string appended = "kept|";
    pattern.replace_all(c.text, c.replacement, appended);
    EXPECT_EQ(appended, "kept|" + c.expected);
    std::string in_place = c.text;
    // Text already rewritten must not be searched again: "&nbsp;nbsp;" becomes "&" followed by
    // "nbsp;", which spells the pattern anew and has to stay.
    pattern.replace_all_in_place(in_place, c.replacement);
    EXPECT_EQ(in_place, c.expected);
}

// In matches_of_several_lengths the first match is three bytes (space, CR, LF) and the second a
// lone LF. Each becomes one space, and the final CR stays since no LF follows it.
INSTANTIATE_TEST_SUITE_P(
    cases, shrinking_replace,
    ::testing::Values(
        shrinking_replace_case{"empty_text", "&nbsp;", " ", "", ""},
        shrinking_replace_case{"no_match", "&nbsp;", " ", "a&nbsp b", "a&nbsp b"},
        shrinking_replace_case{"removed_everywhere", "<.*?>", "", "<i>a</i>b<c", "ab<c"},
        shrinking_replace_case{"only_matches", "<.*?>", "", "<a><b>", ""},
        shrinking_replace_case{"adjacent_matches_at_both_ends", "&nbsp;", " ",
                               "&nbsp;&nbsp;a&nbsp;", "  a "},
        shrinking_replace_case{"matches_of_several_lengths", " ?\r?\n", " ", "a \r\n\nb\r",
                               "a  b\r"},
        shrinking_replace_case{"same_length_as_the_match", "ab", "xy", "abab_ab", "xyxy_xy"},
        shrinking_replace_case{"replacement_looks_like_a_match", "&nbsp;", "&", "&nbsp;nbsp;",
                               "&nbsp;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(regex, invalid_pattern_throws_engine_description) {
    try {
        regex bad("(");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // The wording belongs to the engine, so the test only asks that there is some.
        EXPECT_NE(std::string(error.what()), "");
    }
}

// Only the engine's limits are a file's error; the type says so to the fuzz targets.
TEST(regex, giving_up_at_the_engine_limit_throws_the_limit_error) {
    // The text has no b or c, so no match exists, and the nested stars offer a huge number of ways
    // to divide the a's before that is established.
    const regex runaway("(a*)*(b|c$)");
    try {
        (void)runaway.find(std::string(100000, 'a'));
        FAIL() << "the engine did not give up";
    } catch (const regex_limit_error& error) {
        // rfind with position 0 can only match at the start, which makes this a prefix test.
        EXPECT_EQ(std::string(error.what()).rfind("Regular expression engine failed: ", 0), 0u)
            << error.what();
    }
}

TEST(regex, handles_megabyte_subjects) {
    std::string text(1 << 20, 'a');
    text += '>';
    regex tag("<.*?>");
    EXPECT_EQ(tag.replace_all("<" + text, ""), "");
    // The group's first branch must run to the end of the text and step back to "p0", so the match
    // covers everything but the final x.
    regex override_block("\\{.*?(p1.*p0|)\\}");
    EXPECT_EQ(override_block.replace_all("{p1" + text + "p0}x", ""), "x");
}

}  // namespace
}  // namespace cuesift
