/*
 * Checks which language, if any, is read from the name of a subtitle file. Each row is one test
 * that passes a name to file_name_language and compares the answer, which keeps the spelling used
 * in the name; nullopt means that no language was found.
 */
#include "subtitle_file/file_name_language.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace subtitle_file {
namespace {

struct name_case {
    // Becomes part of the test's name, so it must be unique in the table and hold just letters,
    // digits and underscores.
    const char* name;
    std::string file_name;
    std::optional<std::string> language;
};

class file_name : public ::testing::TestWithParam<name_case> {};

TEST_P(file_name, carries_the_language_as_written) {
    EXPECT_EQ(file_name_language(GetParam().file_name), GetParam().language);
}

// The language stands right before the extension, or before flags: in "Movie.en.hi.srt" the flag
// hi is passed over and en is found. A word that is neither ends the search, so
// "Movie.en.HDTV.srt" gives nothing. A bad subtag spoils the whole code: "pt-B" is not cut down to
// "pt".
INSTANTIATE_TEST_SUITE_P(
    names, file_name,
    ::testing::Values(
        name_case{"two_letters", "Show - S01E01.en.srt", "en"},
        name_case{"three_letters", "clip.eng.vtt", "eng"},
        name_case{"bibliographic", "Film.fre.ass", "fre"},
        name_case{"region", "Movie (2010).pt-BR.srt", "pt-BR"},
        name_case{"script", "Movie.zh-Hant.srt", "zh-Hant"},
        name_case{"flags_passed_over", "Movie (2010).fr.forced.ass", "fr"},
        name_case{"several_flags", "Movie.de.sdh.forced.srt", "de"},
        name_case{"hi_is_a_flag_after_a_language", "Movie.en.hi.srt", "en"},
        name_case{"hi_alone_is_a_flag", "Movie.hi.srt", std::nullopt},
        name_case{"dots_in_the_title", "Mr. Robot.S01E01.es.srt", "es"},
        name_case{"none", "clip.vtt", std::nullopt},
        name_case{"title_is_no_language", "en.srt", std::nullopt},
        name_case{"release_words_are_no_language", "Show.S01E01.720p.WEB.srt", std::nullopt},
        name_case{"unknown_code", "Movie.xx.srt", std::nullopt},
        name_case{"word_before_the_language_stops_nothing", "Movie.en.HDTV.srt", std::nullopt},
        name_case{"bad_subtag", "Movie.pt-B.srt", std::nullopt},
        name_case{"no_extension", "Movie", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace subtitle_file
