#include "text/language_tag.hpp"

#include <gtest/gtest.h>

#include "text/language_codes.hpp"

namespace cuesift {
namespace {

TEST(canonical_language_tag, writes_every_iso_639_code_of_a_language_the_same_way) {
    struct {
        const char* tag;
        const char* canonical;
    } const cases[] = {
        {"en", "eng"},        {"eng", "eng"},       {"EN", "eng"},    {"fr", "fra"},
        {"fre", "fra"},       {"fra", "fra"},       {"de", "deu"},    {"ger", "deu"},
        {"zh", "zho"},        {"chi", "zho"},       {"pt-BR", "por-br"}, {"por-br", "por-br"},
        {"sr-Latn-RS", "srp-latn-rs"},
        // No ISO 639-2 entry with other codes: kept as written, in lower case.
        {"yue", "yue"},       {"und", "und"},       {"ACE", "ace"},   {"x", "x"},
        {"", ""},             {"-BR", "-br"},
    };
    for (const auto& c : cases) EXPECT_EQ(canonical_language_tag(c.tag), c.canonical) << c.tag;
}

TEST(language_range_chooses, same_tag_or_more_subtags) {
    struct {
        const char* range;
        const char* tag;
        bool chosen;
    } const cases[] = {
        {"eng", "eng", true},         {"por", "por-br", true},      {"por-br", "por-br", true},
        {"por-br", "por", false},     {"por-br", "por-pt", false},  {"por", "portuguese", false},
        {"srp", "srp-latn-rs", true}, {"srp-latn", "srp-latn-rs", true},
        {"eng", "en", false},  // both sides come in canonical form
        {"", "", true},               {"", "eng", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(language_range_chooses(c.range, c.tag), c.chosen) << c.range << " / " << c.tag;
    }
}

// The table comes from the iso-codes files at build time: it must hold the languages Matroska
// files name most, with each of their codes.
TEST(iso_639_2_languages, generated_table_holds_two_letter_and_bibliographic_codes) {
    int found = 0;
    for (const language_codes& language : iso_639_2_languages()) {
        EXPECT_EQ(language.terminology.size(), 3u);
        EXPECT_TRUE(language.two_letter.size() == 2 || language.two_letter.empty());
        EXPECT_TRUE(language.bibliographic.size() == 3 || language.bibliographic.empty());
        if (language.terminology == "eng") found += language.two_letter == "en";
        if (language.terminology == "ces") found += language.bibliographic == "cze";
    }
    EXPECT_EQ(found, 2);
    EXPECT_GT(iso_639_2_languages().size(), 150u);
}

}  // namespace
}  // namespace cuesift
