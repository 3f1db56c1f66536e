/*
 * Checks the mending of characters that text recognition mixes up. Each table row becomes a test
 * of its own: the row's input is copied into a string, correct_confusions edits that string in
 * place, and the result must equal the expected text exactly. Rows whose names end in _kept hold
 * the same text twice, so they fail as soon as a rule reaches too far.
 */
#include "ocr/text_corrections.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cuesift {
namespace {

struct correction_case {
    const char* name;
    const char* read;
    const char* expected;
};

// Neighbours matter: in "2l5" the l stands between digits and becomes 1, while the l of "2lb" has
// a letter after it and stays.
const correction_case correction_cases[] = {
    {"bar_is_capital_i", "|t's me. | know.", "It's me. I know."},
    {"lone_l_is_the_pronoun", "l think l know, l said.", "I think I know, I said."},
    {"l_before_contractions", "l'm sure l'll go. l'd say l've won.", "I'm sure I'll go. I'd say I've won."},
    {"l_after_a_dash", "-l know.", "-I know."},
    {"l_starting_two_letter_words", "lt's late. ln bed? ls it? lf so.", "It's late. In bed? Is it? If so."},
    {"l_starting_longer_words_kept", "lots of lsd, lft", "lots of lsd, lft"},
    {"french_elision_kept", "l'homme et l'eau", "l'homme et l'eau"},
    {"l_in_words_kept", "Look, all is well.", "Look, all is well."},
    {"capital_i_after_lower_letters", "He wiIl caII you stilI.", "He will call you still."},
    {"capital_i_starting_words_kept", "In Italy I Iearned.", "In Italy I Iearned."},
    {"mc_names_kept", "Mr. McIntosh", "Mr. McIntosh"},
    {"l_and_i_among_digits", "At l0:3I, room 2l5.", "At 10:31, room 215."},
    {"capital_o_among_digits", "It costs 2O dollars, 1O.5", "It costs 20 dollars, 10.5"},
    {"one_inside_lower_word", "He1lo, wor1d", "Hello, world"},
    {"digits_in_names_kept", "R2-D2 and C-3PO, 1984.", "R2-D2 and C-3PO, 1984."},
    {"letters_beside_digits_kept", "3Oth and 2lb", "3Oth and 2lb"},
    {"other_alphabets_kept", "Ölü Iı ıl", "Ölü Iı ıl"},
};

class text_corrections_test : public testing::TestWithParam<correction_case> {};

TEST_P(text_corrections_test, mends_only_clear_confusions) {
    std::string text = GetParam().read;
    correct_confusions(text);
    EXPECT_EQ(text, GetParam().expected);
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(corrections, text_corrections_test, testing::ValuesIn(correction_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cuesift
