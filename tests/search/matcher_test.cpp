/*
 * Runs the plain and regex matchers, bare or wrapped by invert_matcher, against short texts and
 * checks where they find the first match. A table drives this: a row gives pattern, syntax,
 * options and text, matcher_for builds the matcher, and the test compares the returned span, or
 * its absence, with the row. Positions and lengths count bytes, even when patterns are read as
 * Unicode characters. Further tests reuse one matcher for several texts and check that
 * constructors throw std::runtime_error for patterns that do not compile, with the same message
 * when whole words are asked for.
 */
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

// Chooses the matcher class, and with it whether a `.` or `(` in the pattern is a literal byte or
// an operator.
enum class syntax { plain, regexp };

struct match_case {
    const char* name;
    std::string pattern;
    syntax kind;
    regex_options options;
    // Swaps the outcome of the match: a miss gives the span {0, 0} and a match gives nothing.
    bool invert;
    std::string text;
    // Either nothing or the byte offset and byte length of the first match, as {3, 2} for the
    // two-byte é that ends café.
    match_result expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// match_case. Without it a failure would print the struct as raw bytes.
void PrintTo(const match_case& c, std::ostream* out) { *out << c.name; }

// The matcher under test for a row: the class its syntax names, wrapped when inverted.
std::shared_ptr<const matcher> matcher_for(const match_case& c) {
    std::shared_ptr<const matcher> built;
    if (c.kind == syntax::regexp) {
        built = std::make_shared<regex_matcher>(c.pattern, c.options);
    } else {
        built = std::make_shared<plain_matcher>(c.pattern, c.options);
    }
    // The options went to the inner matcher, so case folding and word edges are settled before the
    // result is inverted. HELLO with ignore_case finds hello, and the inverted matcher then
    // reports no match.
    if (c.invert) built = std::make_shared<invert_matcher>(built);
    return built;
}

class matcher_match : public ::testing::TestWithParam<match_case> {};

TEST_P(matcher_match, reports_first_match_in_bytes) {
    const match_case& c = GetParam();
    const match_result found = matcher_for(c)->match(c.text);
    // An assertion that ends the test, because the lines below read through c.expected, which is
    // empty in rows that expect no match.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
        EXPECT_EQ(found->position, c.expected->position);
        EXPECT_EQ(found->length, c.expected->length);
    }
}

constexpr auto plain = syntax::plain;
constexpr auto regexp = syntax::regexp;
constexpr std::nullopt_t none = std::nullopt;
// The defaults: case counts and a character is one byte, so the regexp `caf.` takes only the first
// byte of é and gives length 4.
constexpr regex_options bytes{};
// Without unicode, folding covers ASCII letters alone: É (C3 89) does not match é (C3 A9),
// although hello matches HELLO.
constexpr regex_options folded{.ignore_case = true};
// A match that touches a word character is passed over and the search goes on: cat in "cats and
// cat" is found at 9, not at 0. Letters, digits and the underscore are word characters.
constexpr regex_options words{.whole_words = true};
// Designated initialisers must follow the order in which regex_options declares its fields; hence
// ignore_case, then unicode, then whole_words in these constants.
constexpr regex_options folded_words{.ignore_case = true, .whole_words = true};
// A character may now span several bytes, but spans are still in bytes: `caf.` on café takes all
// of é and gives length 5.
constexpr regex_options unicode{.unicode = true};
// Folding maps one character to one character, so ß does not match SS. The length is that of the
// text matched, not of the pattern: the two-byte ß finds the three-byte ẞ and gives {0, 3}.
constexpr regex_options unicode_folded{.ignore_case = true, .unicode = true};
// Here é is a word character, so caf in "café caf" is first whole at byte 6. With `words` the
// bytes of é are not word characters, and caf is found at 0 in café.
constexpr regex_options unicode_words{.unicode = true, .whole_words = true};

// Each row becomes one test whose suffix is its name, so names must be unique and made of letters,
// digits and underscores. Literals such as "\xFF\xFE" "abc" are split because a hex escape takes
// in every hex digit that follows, and a, b and c are hex digits. The text with a NUL passes its
// length, or the string would end at the NUL. Accented letters typed directly count as two bytes,
// which holds only while this source is stored and compiled as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    matchers, matcher_match,
    ::testing::Values(
        // Literal patterns: every byte stands for itself.
        match_case{"plain_dot_is_literal", "a.b", plain, bytes, false, "axb", none},
        match_case{"plain_dot_found_literally", "a.b", plain, bytes, false, "xa.by", match_span{1, 3}},
        match_case{"plain_operators_literal", "(1+1)*[x]", plain, bytes, false, "= (1+1)*[x]", match_span{2, 9}},
        match_case{"plain_operators_not_regexp", "(1+1)*[x]", plain, bytes, false, "11x", none},
        match_case{"regexp_operators_active", "(1+1)*[x]", regexp, bytes, false, "11x", match_span{0, 3}},
        match_case{"plain_underscore_and_space", "foo_bar 2", plain, bytes, false, "say foo_bar 2!", match_span{4, 9}},
        match_case{"plain_colon_and_backslash", "C:\\dir", plain, bytes, false, "in C:\\dir", match_span{3, 6}},
        match_case{"plain_trailing_backslash", "a\\", plain, bytes, false, "xa\\", match_span{1, 2}},
        match_case{"plain_quote_markers_literal", "\\Q.\\E", plain, bytes, false, "x\\Q.\\E", match_span{1, 5}},
        match_case{"plain_alternation_literal", "a|b", plain, bytes, false, "b", none},
        match_case{"plain_anchors_literal", "^a$", plain, bytes, false, "x^a$", match_span{1, 3}},
        match_case{"plain_lf_in_pattern", "a\nb", plain, bytes, false, "xa\nb", match_span{1, 3}},
        match_case{"plain_dot_not_lf", ".", plain, bytes, false, "\n", none},
        // Bytes, not characters.
        match_case{"plain_accent_is_two_bytes", "\xC3\xA9", plain, bytes, false, "caf\xC3\xA9", match_span{3, 2}},
        match_case{"plain_half_character", "\xA9", plain, bytes, false, "caf\xC3\xA9", match_span{4, 1}},
        match_case{"plain_in_invalid_utf8", "abc", plain, bytes, false, "\xFF\xFE" "abc", match_span{2, 3}},
        match_case{"plain_high_bytes_escaped", "\xFF(", plain, bytes, false, "a\xFF(", match_span{1, 2}},
        match_case{"regexp_dot_takes_one_byte", "caf.", regexp, bytes, false, "caf\xC3\xA9", match_span{0, 4}},
        match_case{"nul_byte_in_text", "b", plain, bytes, false, std::string("a\0b", 3), match_span{2, 1}},
        // CR and LF.
        match_case{"regexp_dot_skips_cr", "a.b", regexp, bytes, false, "a\rb", none},
        match_case{"regexp_dot_skips_lf", "a.b", regexp, bytes, false, "a\nb", none},
        match_case{"regexp_caret_after_lf", "^b", regexp, bytes, false, "a\nb", match_span{2, 1}},
        match_case{"regexp_caret_not_after_cr", "^b", regexp, bytes, false, "a\rb", none},
        match_case{"regexp_dollar_before_lf", "a$", regexp, bytes, false, "a\nb", match_span{0, 1}},
        match_case{"regexp_dollar_not_before_crlf", "a$", regexp, bytes, false, "a\r\nb", none},
        // Case folding is ASCII only.
        match_case{"ignore_case_ascii", "HELLO", plain, folded, false, "well, hello there", match_span{6, 5}},
        match_case{"case_kept_without_flag", "HELLO", plain, bytes, false, "well, hello there", none},
        match_case{"ignore_case_not_accents", "\xC3\x89", plain, folded, false, "caf\xC3\xA9", none},
        match_case{"ignore_case_not_kelvin_sign", "k", regexp, folded, false, "\xE2\x84\xAA", none},
        match_case{"regexp_ignore_case_class", "[A-C]+", regexp, folded, false, "xabc", match_span{1, 3}},
        // First match only; empty matches count.
        match_case{"regexp_first_occurrence", "o", regexp, bytes, false, "foo boo", match_span{1, 1}},
        match_case{"regexp_empty_match_at_start", "x*", regexp, bytes, false, "abc", match_span{0, 0}},
        match_case{"regexp_alternation_in_order", "a|ab", regexp, bytes, false, "ab", match_span{0, 1}},
        match_case{"regexp_lookbehind", "(?<=a)b", regexp, bytes, false, "bab", match_span{2, 1}},
        match_case{"plain_empty_pattern", "", plain, bytes, false, "abc", match_span{0, 0}},
        match_case{"regexp_empty_pattern_empty_text", "", regexp, bytes, false, "", match_span{0, 0}},
        // Inverted.
        match_case{"invert_empty_pattern_matches_nothing", "", plain, bytes, true, "abc", none},
        match_case{"invert_match_becomes_none", "hello", plain, bytes, true, "hello there", none},
        match_case{"invert_miss_becomes_empty_span", "hello", plain, bytes, true, "goodbye", match_span{0, 0}},
        match_case{"invert_with_ignore_case", "HELLO", regexp, folded, true, "hello", none},
        match_case{"invert_empty_text", "a", regexp, bytes, true, "", match_span{0, 0}},
        // Whole words: no word character just before or just after the match.
        match_case{"words_whole_word", "cat", plain, words, false, "a cat sat", match_span{2, 3}},
        match_case{"words_not_inside_a_word", "cat", plain, words, false, "concatenate", none},
        match_case{"words_later_whole_occurrence", "cat", plain, words, false, "cats and cat", match_span{9, 3}},
        match_case{"words_text_edges", "cat", plain, words, false, "cat", match_span{0, 3}},
        match_case{"words_punctuation_around", "cat", plain, words, false, "(cat).", match_span{1, 3}},
        match_case{"words_underscore_is_a_word_character", "cat", plain, words, false, "cat_1", none},
        match_case{"words_digit_is_a_word_character", "cat", plain, words, false, "9cat", none},
        match_case{"words_pattern_edges_not_word_characters", "-x-", plain, words, false, "a -x- b", match_span{2, 3}},
        match_case{"words_engine_tries_shorter_matches", "ab+", regexp, words, false, "abbb_ ab", match_span{6, 2}},
        match_case{"words_alternatives_all_whole", "cat|dog", regexp, words, false, "hotdog dog", match_span{7, 3}},
        match_case{"words_open_quote_run_closed", "\\Qa.", regexp, words, false, "xa. a.", match_span{4, 2}},
        match_case{"words_with_ignore_case", "CAT", plain, folded_words, false, "the Cat.", match_span{4, 3}},
        match_case{"words_ascii_only_in_bytes", "caf", plain, words, false, "caf\xC3\xA9", match_span{0, 3}},
        match_case{"words_inverted", "cat", plain, words, true, "concatenate", match_span{0, 0}},
        // Characters with --unicode: case folding, classes and `.` are Unicode's.
        match_case{"unicode_fold_accented_capital", "élodie", plain, unicode_folded, false, "Bonjour Élodie", match_span{8, 7}},
        match_case{"unicode_fold_to_lower", "ÉLODIE", plain, unicode_folded, false, "élodie", match_span{0, 7}},
        match_case{"unicode_case_kept_without_ignore_case", "é", plain, unicode, false, "É", none},
        match_case{"unicode_sharp_s_not_double_s", "straße", plain, unicode_folded, false, "STRASSE", none},
        match_case{"unicode_double_s_not_sharp_s", "STRASSE", plain, unicode_folded, false, "straße", none},
        match_case{"unicode_capital_sharp_s", "ß", plain, unicode_folded, false, "ẞ", match_span{0, 3}},
        match_case{"unicode_long_s_folds_to_s", "s", plain, unicode_folded, false, "ſ", match_span{0, 2}},
        match_case{"unicode_kelvin_sign_folds_to_k", "k", regexp, unicode_folded, false, "\xE2\x84\xAA", match_span{0, 3}},
        match_case{"unicode_greek_final_sigma", "ΣΟΦΟΣ", plain, unicode_folded, false, "σοφο\xCF\x82", match_span{0, 10}},
        match_case{"unicode_dot_one_character", "caf.", regexp, unicode, false, "café", match_span{0, 5}},
        match_case{"unicode_dot_four_byte_character", "a.b", regexp, unicode, false, "a\xF0\x9F\x98\x80" "b", match_span{0, 6}},
        match_case{"unicode_dot_still_skips_lf", "a.b", regexp, unicode, false, "a\nb", none},
        match_case{"unicode_word_class", "\\w+", regexp, unicode, false, "¡Ñandú!", match_span{2, 7}},
        match_case{"bytes_word_class_ascii", "\\w+", regexp, bytes, false, "Ñandú", match_span{2, 3}},
        match_case{"unicode_digit_class", "\\d", regexp, unicode, false, "n° ٣", match_span{4, 2}},
        match_case{"unicode_space_class", "a\\sb", regexp, unicode, false, "a\xC2\xA0" "b", match_span{0, 4}},
        match_case{"unicode_word_boundary", "\\bé", regexp, unicode, false, "café é", match_span{6, 2}},
        match_case{"unicode_escape_is_character", "\\u00e9", regexp, unicode, false, "café", match_span{3, 2}},
        match_case{"unicode_whole_words", "caf", plain, unicode_words, false, "café caf", match_span{6, 3}},
        match_case{"unicode_whole_accented_word", "été", plain, unicode_words, false, "un été", match_span{3, 5}},
        // Text that is not valid UTF-8 is never matched, and never ends a search.
        match_case{"unicode_dot_skips_invalid_byte", "a.b", regexp, unicode, false, "a\xFF" "b", none},
        match_case{"unicode_dot_skips_cut_character", "a.b", regexp, unicode, false, "a\xC3" "b", none},
        match_case{"unicode_negated_class_skips_invalid_byte", "a[^x]b", regexp, unicode, false, "a\x80" "b", none},
        match_case{"unicode_found_past_invalid_bytes", "abc", plain, unicode, false, "\xFF\xFE" "abc", match_span{2, 3}},
        match_case{"unicode_found_after_cut_character", "é", plain, unicode, false, "\xC3\xC3\xA9", match_span{1, 2}},
        match_case{"unicode_invalid_bytes_not_matched_whole", ".+", regexp, unicode, false, "\xC0\xAF" "ab\xED\xA0\x80", match_span{2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// One matcher object serves hits and misses in turn. The expected position moves between 4 and 0
// with a miss in between, so a result left over from an earlier text would show up, and the
// repeated rounds also test going back to the first text.
TEST(matcher, serves_texts_in_any_order) {
    const plain_matcher hello("hello", {});
    for (int round = 0; round < 3; ++round) {
        // Checked with an assertion first, because the next line reads through the result.
        ASSERT_TRUE(hello.match("say hello").has_value());
        EXPECT_EQ(hello.match("say hello")->position, 4u);
        EXPECT_FALSE(hello.match("goodbye").has_value());
        EXPECT_EQ(hello.match("hello")->position, 0u);
    }
}

// A literal pattern never fails to compile, whatever bytes it holds.
TEST(plain_matcher, compiles_every_byte_value) {
    std::string every_byte;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end. The pattern holds the 255 values from 1 to 255, among them the regexp operators,
    // line breaks and bytes that are not valid UTF-8.
    for (int value = 1; value < 256; ++value) every_byte.push_back(static_cast<char>(value));
    const plain_matcher all(every_byte, {});
    // The leading x moves the match to position 1, so a matcher that merely reported the start of
    // the text would fail.
    const match_result found = all.match("x" + every_byte);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->position, 1u);
    EXPECT_EQ(found->length, every_byte.size());
}

// The parameter is a pattern that must be refused as a regexp. The tests on this fixture run once
// for each pattern in the instantiation below.
class regex_matcher_rejects : public ::testing::TestWithParam<const char*> {};

TEST_P(regex_matcher_rejects, pattern_that_does_not_compile) {
    const std::string pattern = GetParam();
    try {
        // Compilation happens in the constructor, so building the object is the whole test and no
        // text is needed.
        regex_matcher bad(pattern, {});
        // Reached only if the constructor did not throw. FAIL returns from the test, so the
        // literal check at the end is then skipped.
        FAIL() << "compiled: " << pattern;
    } catch (const std::runtime_error& error) {
        EXPECT_STRNE(error.what(), "");
    }
    // The same words as literal text are valid.
    EXPECT_TRUE(plain_matcher(pattern, {}).match("<" + pattern + ">").has_value());
}

// Also feeds same_fault_as_whole_words, which is defined further down on the same fixture. The
// faults differ in kind: unbalanced brackets, a range whose minimum exceeds its maximum, a
// quantifier with nothing to repeat, a trailing backslash and an unfinished group name.
INSTANTIATE_TEST_SUITE_P(compile_errors, regex_matcher_rejects,
                         ::testing::Values("(", ")", "[a", "a{2,1}", "*a", "a\\", "(?<name"));

// Put around by -w, a pattern reports its own fault as written: a trailing backslash must not
// escape what follows it.
TEST_P(regex_matcher_rejects, same_fault_as_whole_words) {
    const std::string pattern = GetParam();
    // Keeps the message of the bare pattern beyond its catch block, where the error object no
    // longer exists.
    std::string alone;
    try {
        regex_matcher bad(pattern, {});
    } catch (const std::runtime_error& error) {
        alone = error.what();
    }
    try {
        // The same pattern, now with the word-edge condition added. A lone `)` shows the
        // difficulty: placed inside a group it would close that group early, and the fault would
        // be found somewhere else.
        regex_matcher bad(pattern, {.whole_words = true});
        FAIL() << "compiled: " << pattern;
    } catch (const std::runtime_error& error) {
        // Compares contents, since one side is a std::string. The whole message must agree, so
        // nothing in it may depend on what was put around the pattern.
        EXPECT_EQ(error.what(), alone);
    }
}

// Read as characters, a pattern must be valid UTF-8 (literal text too: a text's invalid bytes are
// never matched), and \C, which takes one byte of a character, is refused.
struct unicode_reject_case {
    const char* name;
    // A std::string because the bytes need not be valid UTF-8; apart from the `\C` row, they are
    // not.
    std::string pattern;
    syntax kind;
};

// A separate overload, since the one for match_case does not accept this type; it keeps invalid
// bytes out of the test output.
void PrintTo(const unicode_reject_case& c, std::ostream* out) { *out << c.name; }

class unicode_rejects : public ::testing::TestWithParam<unicode_reject_case> {};

TEST_P(unicode_rejects, pattern_read_as_characters) {
    const unicode_reject_case& c = GetParam();
    const regex_options characters{.unicode = true};
    try {
        // The matcher is built directly rather than through matcher_for, which takes a match_case.
        // Either constructor must throw inside this try block.
        if (c.kind == syntax::plain) {
            plain_matcher bad(c.pattern, characters);
        } else {
            regex_matcher bad(c.pattern, characters);
        }
        FAIL() << "compiled: " << c.name;
    } catch (const std::runtime_error& error) {
        EXPECT_STRNE(error.what(), "");
    }
    // Read as bytes, the same pattern is fine.
    if (c.kind == syntax::plain) {
        // Limited to the plain rows, where any byte is literal once the pattern is read as bytes.
        EXPECT_NO_THROW(plain_matcher(c.pattern, {}));
    }
}

// The byte FF never occurs in UTF-8, and C3 opens a two-byte character that the pattern ends
// without completing. `a\Cb` is plain ASCII, so its refusal can come only from the escape and not
// from the encoding check.
INSTANTIATE_TEST_SUITE_P(
    characters, unicode_rejects,
    ::testing::Values(unicode_reject_case{"plain_invalid_byte", "a\xFF", syntax::plain},
                      unicode_reject_case{"plain_cut_character", "caf\xC3", syntax::plain},
                      unicode_reject_case{"regexp_invalid_byte", "\xFF+", syntax::regexp},
                      unicode_reject_case{"regexp_single_byte_escape", "a\\Cb", syntax::regexp}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cuesift
