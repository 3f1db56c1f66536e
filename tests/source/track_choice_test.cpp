/*
 * Checks which subtitle tracks a choice by number and language lets through. Each row of a table
 * gives the numbers and languages asked for, one track and the answer; the test builds a
 * track_choice from the two lists and asks it about that track. An empty list sets no limit, and
 * when both lists are filled the track must fit both.
 */
#include "source/track_choice.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cuesift {
namespace {

// The two languages are separate because a missing one matters: nullopt means the track stores no
// such element, which is not the same as an undetermined "und".
subtitle_track track(std::uint64_t number, std::optional<std::string> language,
                     std::optional<std::string> language_bcp47) {
    // The values fill subtitle_track in the order of its fields, so a change to that order must be
    // followed here.
    return subtitle_track{number, "S_TEXT/UTF8", "", std::move(language), std::move(language_bcp47)};
}

struct choice_case {
    const char* name;
    std::vector<std::uint64_t> numbers;
    std::vector<std::string> languages;
    subtitle_track track;
    bool chosen;
};

// Codes are compared by the language they name, so "fre" finds "fr-CA" and "deu" finds "ger". A
// region narrows one way: "pt" finds a "pt-PT" track, while "pt-BR" finds neither "pt-PT" nor a
// bare "por". Within one list a single fit is enough, as {"ja", "fr"} shows for a "fre" track.
const choice_case choice_cases[] = {
    {"nothing_named_chooses_all", {}, {}, track(7, "ger", std::nullopt), true},
    {"number_named", {2, 7}, {}, track(7, std::nullopt, std::nullopt), true},
    {"number_not_named", {2}, {}, track(7, std::nullopt, std::nullopt), false},
    {"two_letters_find_an_iso_639_2_track", {}, {"en"}, track(1, "eng", std::nullopt), true},
    {"three_letters_find_a_bcp47_track", {}, {"eng"}, track(1, std::nullopt, "en"), true},
    {"bibliographic_code_finds_bcp47", {}, {"fre"}, track(1, std::nullopt, "fr-CA"), true},
    {"terminology_code_finds_bibliographic", {}, {"deu"}, track(1, "ger", std::nullopt), true},
    {"letter_case_does_not_matter", {}, {"PT-br"}, track(1, std::nullopt, "pt-BR"), true},
    {"region_finds_that_region", {}, {"pt-BR"}, track(1, "por", "pt-BR"), true},
    {"region_not_found_without_one", {}, {"pt-BR"}, track(1, "por", std::nullopt), false},
    {"other_region", {}, {"pt-BR"}, track(1, std::nullopt, "pt-PT"), false},
    {"language_finds_every_region", {}, {"pt"}, track(1, std::nullopt, "pt-PT"), true},
    {"no_language_element_is_english", {}, {"en"}, track(1, std::nullopt, std::nullopt), true},
    {"no_language_element_is_not_french", {}, {"fr"}, track(1, std::nullopt, std::nullopt), false},
    // Matroska: Language is ignored when LanguageBCP47 is stored.
    {"bcp47_decides_over_language", {}, {"en"}, track(1, "eng", "fr"), false},
    {"undetermined", {}, {"und"}, track(1, "und", std::nullopt), true},
    {"any_of_several_languages", {}, {"ja", "fr"}, track(1, "fre", std::nullopt), true},
    {"number_and_language_both_fit", {3}, {"en"}, track(3, "eng", std::nullopt), true},
    {"number_fits_language_does_not", {3}, {"fr"}, track(3, "eng", std::nullopt), false},
    {"language_fits_number_does_not", {4}, {"en"}, track(3, "eng", std::nullopt), false},
};

TEST(track_choice, chooses_tracks_by_number_and_language) {
    for (const choice_case& c : choice_cases) {
        const track_choice choice(c.numbers, c.languages);
        EXPECT_EQ(choice.chooses(c.track), c.chosen) << c.name;
    }
}

}  // namespace
}  // namespace cuesift
