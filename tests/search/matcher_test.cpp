#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "search/invert_matcher.hpp"
#include "search/plain_matcher.hpp"
#include "search/regex_matcher.hpp"

namespace cuesift {
namespace {

enum class syntax { plain, regexp };

struct match_case {
    const char* name;
    std::string pattern;
    syntax kind;
    bool ignore_case;
    bool invert;
    std::string text;
    match_result expected;
};

void PrintTo(const match_case& c, std::ostream* out) { *out << c.name; }

// The matcher under test for a row: the class its syntax names, wrapped when inverted.
std::shared_ptr<const matcher> matcher_for(const match_case& c) {
    std::shared_ptr<const matcher> built;
    if (c.kind == syntax::regexp) {
        built = std::make_shared<regex_matcher>(c.pattern, c.ignore_case);
    } else {
        built = std::make_shared<plain_matcher>(c.pattern, c.ignore_case);
    }
    if (c.invert) built = std::make_shared<invert_matcher>(built);
    return built;
}

class matcher_match : public ::testing::TestWithParam<match_case> {};

TEST_P(matcher_match, reports_first_match_in_bytes) {
    const match_case& c = GetParam();
    const match_result found = matcher_for(c)->match(c.text);
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
        EXPECT_EQ(found->position, c.expected->position);
        EXPECT_EQ(found->length, c.expected->length);
    }
}

constexpr auto plain = syntax::plain;
constexpr auto regexp = syntax::regexp;
constexpr std::nullopt_t none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    matchers, matcher_match,
    ::testing::Values(
        // Literal patterns: every byte stands for itself.
        match_case{"plain_dot_is_literal", "a.b", plain, false, false, "axb", none},
        match_case{"plain_dot_found_literally", "a.b", plain, false, false, "xa.by", match_span{1, 3}},
        match_case{"plain_operators_literal", "(1+1)*[x]", plain, false, false, "= (1+1)*[x]", match_span{2, 9}},
        match_case{"plain_operators_not_regexp", "(1+1)*[x]", plain, false, false, "11x", none},
        match_case{"regexp_operators_active", "(1+1)*[x]", regexp, false, false, "11x", match_span{0, 3}},
        match_case{"plain_underscore_and_space", "foo_bar 2", plain, false, false, "say foo_bar 2!", match_span{4, 9}},
        match_case{"plain_colon_and_backslash", "C:\\dir", plain, false, false, "in C:\\dir", match_span{3, 6}},
        match_case{"plain_trailing_backslash", "a\\", plain, false, false, "xa\\", match_span{1, 2}},
        match_case{"plain_quote_markers_literal", "\\Q.\\E", plain, false, false, "x\\Q.\\E", match_span{1, 5}},
        match_case{"plain_alternation_literal", "a|b", plain, false, false, "b", none},
        match_case{"plain_anchors_literal", "^a$", plain, false, false, "x^a$", match_span{1, 3}},
        match_case{"plain_lf_in_pattern", "a\nb", plain, false, false, "xa\nb", match_span{1, 3}},
        match_case{"plain_dot_not_lf", ".", plain, false, false, "\n", none},
        // Bytes, not characters.
        match_case{"plain_accent_is_two_bytes", "\xC3\xA9", plain, false, false, "caf\xC3\xA9", match_span{3, 2}},
        match_case{"plain_half_character", "\xA9", plain, false, false, "caf\xC3\xA9", match_span{4, 1}},
        match_case{"plain_in_invalid_utf8", "abc", plain, false, false, "\xFF\xFE" "abc", match_span{2, 3}},
        match_case{"plain_high_bytes_escaped", "\xFF(", plain, false, false, "a\xFF(", match_span{1, 2}},
        match_case{"regexp_dot_takes_one_byte", "caf.", regexp, false, false, "caf\xC3\xA9", match_span{0, 4}},
        match_case{"nul_byte_in_text", "b", plain, false, false, std::string("a\0b", 3), match_span{2, 1}},
        // CR and LF.
        match_case{"regexp_dot_skips_cr", "a.b", regexp, false, false, "a\rb", none},
        match_case{"regexp_dot_skips_lf", "a.b", regexp, false, false, "a\nb", none},
        match_case{"regexp_caret_after_lf", "^b", regexp, false, false, "a\nb", match_span{2, 1}},
        match_case{"regexp_caret_not_after_cr", "^b", regexp, false, false, "a\rb", none},
        match_case{"regexp_dollar_before_lf", "a$", regexp, false, false, "a\nb", match_span{0, 1}},
        match_case{"regexp_dollar_not_before_crlf", "a$", regexp, false, false, "a\r\nb", none},
        // Case folding is ASCII only.
        match_case{"ignore_case_ascii", "HELLO", plain, true, false, "well, hello there", match_span{6, 5}},
        match_case{"case_kept_without_flag", "HELLO", plain, false, false, "well, hello there", none},
        match_case{"ignore_case_not_accents", "\xC3\x89", plain, true, false, "caf\xC3\xA9", none},
        match_case{"ignore_case_not_kelvin_sign", "k", regexp, true, false, "\xE2\x84\xAA", none},
        match_case{"regexp_ignore_case_class", "[A-C]+", regexp, true, false, "xabc", match_span{1, 3}},
        // First match only; empty matches count.
        match_case{"regexp_first_occurrence", "o", regexp, false, false, "foo boo", match_span{1, 1}},
        match_case{"regexp_empty_match_at_start", "x*", regexp, false, false, "abc", match_span{0, 0}},
        match_case{"regexp_alternation_in_order", "a|ab", regexp, false, false, "ab", match_span{0, 1}},
        match_case{"regexp_lookbehind", "(?<=a)b", regexp, false, false, "bab", match_span{2, 1}},
        match_case{"plain_empty_pattern", "", plain, false, false, "abc", match_span{0, 0}},
        match_case{"regexp_empty_pattern_empty_text", "", regexp, false, false, "", match_span{0, 0}},
        // Inverted.
        match_case{"invert_empty_pattern_matches_nothing", "", plain, false, true, "abc", none},
        match_case{"invert_match_becomes_none", "hello", plain, false, true, "hello there", none},
        match_case{"invert_miss_becomes_empty_span", "hello", plain, false, true, "goodbye", match_span{0, 0}},
        match_case{"invert_with_ignore_case", "HELLO", regexp, true, true, "hello", none},
        match_case{"invert_empty_text", "a", regexp, false, true, "", match_span{0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(matcher, serves_texts_in_any_order) {
    const plain_matcher hello("hello", false);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(hello.match("say hello").has_value());
        EXPECT_EQ(hello.match("say hello")->position, 4u);
        EXPECT_FALSE(hello.match("goodbye").has_value());
        EXPECT_EQ(hello.match("hello")->position, 0u);
    }
}

// A literal pattern never fails to compile, whatever bytes it holds.
TEST(plain_matcher, compiles_every_byte_value) {
    std::string every_byte;
    for (int value = 1; value < 256; ++value) every_byte.push_back(static_cast<char>(value));
    const plain_matcher all(every_byte, false);
    const match_result found = all.match("x" + every_byte);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->position, 1u);
    EXPECT_EQ(found->length, every_byte.size());
}

class regex_matcher_rejects : public ::testing::TestWithParam<const char*> {};

TEST_P(regex_matcher_rejects, pattern_that_does_not_compile) {
    const std::string pattern = GetParam();
    try {
        regex_matcher bad(pattern, false);
        FAIL() << "compiled: " << pattern;
    } catch (const std::runtime_error& error) {
        EXPECT_STRNE(error.what(), "");
    }
    // The same words as literal text are valid.
    EXPECT_TRUE(plain_matcher(pattern, false).match("<" + pattern + ">").has_value());
}

INSTANTIATE_TEST_SUITE_P(compile_errors, regex_matcher_rejects,
                         ::testing::Values("(", ")", "[a", "a{2,1}", "*a", "a\\", "(?<name"));

}  // namespace
}  // namespace cuesift
