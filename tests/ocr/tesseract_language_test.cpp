/*
 * Checks the mapping from a track's language, given as a three-letter code or a tag, to the name
 * of Tesseract's trained data, and from such a name to its Debian package. A table of cases drives
 * the first, where nullopt means that no data is named for the language.
 */
#include "ocr/tesseract_language.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cuesift {
namespace {

struct language_case {
    const char* name;
    const char* track_language;
    std::optional<std::string> expected;
};

// ISO 639-2 has two codes for some languages, as "fre" and "fra", and both must lead to one name.
// A region is dropped ("es-419" gives "spa") unless it tells the script: "zh-TW" gives "chi_tra",
// while "chi" alone gives "chi_sim".
const language_case language_cases[] = {
    {"english", "eng", "eng"},
    {"french_bibliographic", "fre", "fra"},
    {"french_terminology", "fra", "fra"},
    {"french_two_letter_tag", "fr-CA", "fra"},
    {"german_bibliographic", "ger", "deu"},
    {"dutch_bibliographic", "dut", "nld"},
    {"spanish_tag", "es-419", "spa"},
    {"portuguese_tag", "pt-BR", "por"},
    {"russian", "rus", "rus"},
    {"japanese_tag", "ja", "jpn"},
    {"chinese_bibliographic", "chi", "chi_sim"},
    {"chinese_simplified_tag", "zh-Hans", "chi_sim"},
    {"chinese_traditional_tag", "zh-Hant", "chi_tra"},
    {"chinese_taiwan_tag", "zh-TW", "chi_tra"},
    {"serbian_latin_tag", "sr-Latn", "srp_latn"},
    {"norwegian_bokmal", "nob", "nor"},
    {"greek_bibliographic", "gre", "ell"},
    {"upper_case", "FRE", "fra"},
    {"undetermined", "und", std::nullopt},
    {"no_trained_data", "haw", std::nullopt},
    {"not_a_language", "xx-yy", std::nullopt},
};

class tesseract_language_test : public testing::TestWithParam<language_case> {};

TEST_P(tesseract_language_test, names_the_trained_data) {
    EXPECT_EQ(tesseract_language(GetParam().track_language), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(languages, tesseract_language_test, testing::ValuesIn(language_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(tesseract_package_test, names_the_debian_package) {
    EXPECT_EQ(tesseract_package("fra"), "tesseract-ocr-fra");
    // Debian package names cannot hold an underscore, so it becomes a hyphen.
    EXPECT_EQ(tesseract_package("chi_sim"), "tesseract-ocr-chi-sim");
}

}  // namespace
}  // namespace cuesift
