/*
 * Checks is_valid_utf8 against a table of byte strings, both well formed and malformed. The
 * malformed ones include overlong forms, surrogates, truncated sequences and values past the last
 * code point.
 */
#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace cuesift {
namespace {

using namespace std::string_view_literals;

struct utf8_case {
    const char* name;
    // Built from sv literals, whose length comes from the literal, so the NUL in "a\0b" does not
    // cut the text short.
    std::string_view bytes;
    bool valid;
};

// Limits are tested from both sides: F4 8F BF BF is U+10FFFF and passes, F4 90 80 80 would be
// U+110000 and fails.
const utf8_case utf8_cases[] = {
    {"empty", ""sv, true},
    {"ascii_with_nul_and_controls", "a\0b\x1b\x7f"sv, true},
    {"two_three_and_four_byte_characters", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"sv, true},
    {"last_code_point", "\xf4\x8f\xbf\xbf"sv, true},
    {"latin_1_byte", "caf\xe9"sv, false},
    {"lone_continuation_byte", "\x80"sv, false},
    {"overlong_two_byte_slash", "\xc0\xaf"sv, false},
    {"overlong_c1", "\xc1\xbf"sv, false},
    {"overlong_three_byte", "\xe0\x80\xaf"sv, false},
    {"overlong_four_byte", "\xf0\x80\x80\xaf"sv, false},
    {"surrogate", "\xed\xa0\x80"sv, false},
    {"last_before_surrogates", "\xed\x9f\xbf"sv, true},
    {"past_the_last_code_point", "\xf4\x90\x80\x80"sv, false},
    {"lead_byte_f5", "\xf5\x80\x80\x80"sv, false},
    {"cut_at_the_end", "ab\xe2\x82"sv, false},
    {"continuation_replaced_by_ascii", "\xe2\x41\xac"sv, false},
    {"third_byte_not_a_continuation", "\xe2\x82\x41"sv, false},
    {"fourth_byte_not_a_continuation", "\xf0\x9f\x98\x41"sv, false},
};

TEST(is_valid_utf8, accepts_well_formed_text_only) {
    for (const utf8_case& c : utf8_cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.name;
}

}  // namespace
}  // namespace cuesift
