// Image subtitles run end to end under --ocr: the generated dialogue, drawn as Blu-rays and DVDs
// draw it, is read with at most 1% of its characters wrong, every subtitle at the time it was
// drawn for; without --ocr such tracks are listed as searched with it, and nothing is searched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ocr/data_install_hint.hpp"
#include "ocr/text_engine.hpp"
#include "support/json_lines.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/test_paths.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::run_program;

using testing::binary;
const fs::path image_fixtures = fs::path(CUESIFT_TEST_DATA) / "image";

// A subtitle's text and times, as the generator drew it or as a --json run read it.
struct timed_text {
    std::string text;
    // Fractional, because one tick of a 90 kHz clock is only about 0.011 ms.
    double start_ms = 0;
    // Stays empty where the record or the run gives a null end.
    std::optional<double> end_ms;
};

// Supplies the expected side of both ocr_run tests, in the record's order, which they rely on to
// pair subtitles by position. A record that is absent or lacks a key makes the JSON library throw,
// which fails the test.
std::vector<timed_text> drawn_in(const fs::path& record) {
    std::ifstream in(record);
    const json drawn = json::parse(in);
    std::vector<timed_text> subtitles;
    for (const json& subtitle : drawn.at("subtitles")) {
        timed_text one{subtitle.at("text"), subtitle.at("start_ms"), std::nullopt};
        if (!subtitle.at("end_ms").is_null()) one.end_ms = subtitle.at("end_ms").get<double>();
        subtitles.push_back(std::move(one));
    }
    return subtitles;
}

// Converts to double before dividing, so that fractions of a millisecond survive: 8800000000
// becomes 8800.0 and 11111 becomes 0.011111.
double milliseconds_of(const json& time) { return time.at("nanoseconds").get<double>() / 1e6; }

// Every subtitle of a file as --ocr reads it, matched by a pattern that matches any text. Each
// file is read once for all the tests that look at it.
const std::vector<timed_text>& read_from(const fs::path& file) {
    static std::map<fs::path, std::vector<timed_text>> runs;
    // The entry goes in empty before the program runs, so a file whose run fails is not run again:
    // later callers get the same empty or partial list, and their size checks catch it. Elements
    // of a std::map do not move when others are added, so references returned earlier stay valid.
    auto [entry, fresh] = runs.try_emplace(file);
    if (!fresh) return entry->second;
    const testing::program_result run = run_program(binary, {"--ocr", "--json", "-e", "", file.string()});
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.standard_error, "");
    for (const json& message : testing::json_lines(run.standard_output)) {
        if (message.at("type") != "match") continue;
        const json& data = message.at("data");
        timed_text subtitle{data.at("lines").at("text"), milliseconds_of(data.at("time").at("start")),
                               std::nullopt};
        if (!data.at("time").at("end").is_null()) subtitle.end_ms = milliseconds_of(data.at("time").at("end"));
        entry->second.push_back(std::move(subtitle));
    }
    return entry->second;
}

// Levenshtein distance, the least number of insertions, deletions and substitutions, kept in two
// rows instead of a full table. It works on bytes, so in UTF-8 an é read as e costs 2. For "cat"
// and "at" the rows are 0 1 2, then 1 1 2, 2 1 2 and 3 2 1, and the last number, 1, is the dropped
// c.
std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    // Row zero: reaching the first j bytes of b from nothing takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // In order: delete a byte of a, insert a byte of b, or pair the two bytes, which is
            // free when they are equal.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        }
        // The finished row becomes previous, which is why the result is read from there. With an
        // empty a no row is computed and row zero gives the length of b.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

struct ocr_case {
    const char* name;
    const char* file;
    const char* record;
};

// The names are separate from the files because two cases share a record: pgs_features.json is the
// expected side for both the Matroska file and the bare .sup file.
const ocr_case ocr_cases[] = {
    {"pgs_dialogue", "pgs_dialogue.mkv", "pgs_dialogue.json"},
    {"vobsub_dialogue", "vobsub_dialogue.mkv", "vobsub_dialogue.json"},
    {"pgs_features", "pgs_features.mkv", "pgs_features.json"},
    {"bare_pgs_features", "pgs_features.sup", "pgs_features.json"},
    {"vobsub_features", "vobsub_features.mkv", "vobsub_features.json"},
};

class ocr_run : public ::testing::TestWithParam<ocr_case> {};

TEST_P(ocr_run, every_subtitle_at_its_time) {
    const std::vector<timed_text> drawn = drawn_in(image_fixtures / GetParam().record);
    const std::vector<timed_text>& read = read_from(image_fixtures / GetParam().file);
    // Subtitles are paired by index from here on, so a lost or additional one must end the test
    // before the loop reads past the shorter list.
    ASSERT_EQ(read.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Times are stored in milliseconds (Matroska) or 90 kHz ticks (PGS, SPU delays).
        EXPECT_NEAR(read[i].start_ms, drawn[i].start_ms, 1.0) << i << ": " << drawn[i].text;
        // An end is checked only where the record has one; an end that is read where the record
        // has null is accepted.
        if (drawn[i].end_ms) {
            ASSERT_TRUE(read[i].end_ms) << i << ": " << drawn[i].text;
            EXPECT_NEAR(*read[i].end_ms, *drawn[i].end_ms, 1.0) << i << ": " << drawn[i].text;
        }
    }
}

TEST_P(ocr_run, reads_at_most_one_character_in_a_hundred_wrong) {
    const std::vector<timed_text> drawn = drawn_in(image_fixtures / GetParam().record);
    const std::vector<timed_text>& read = read_from(image_fixtures / GetParam().file);
    ASSERT_EQ(read.size(), drawn.size());
    std::size_t characters = 0;
    std::size_t errors = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Counted in bytes, the unit edit_distance uses, so that both sides of the final ratio
        // agree.
        characters += drawn[i].text.size();
        const std::size_t distance = edit_distance(drawn[i].text, read[i].text);
        errors += distance;
        // Misreadings are printed even when the test passes, which shows how the allowance is
        // being used up.
        if (distance > 0) std::cout << "drawn \"" << drawn[i].text << "\", read \"" << read[i].text << "\"\n";
    }
    // The limit applies to the file as a whole, not to each subtitle, and multiplying avoids the
    // rounding of an integer division: 4 errors in 400 bytes pass (400 <= 400), 5 in 499 fail (500
    // > 499).
    EXPECT_LE(errors * 100, characters) << errors << " wrong of " << characters;
}

INSTANTIATE_TEST_SUITE_P(files, ocr_run, ::testing::ValuesIn(ocr_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct listing_case {
    const char* name;
    std::vector<std::string> options;
    const char* treatment;
};

const listing_case listing_cases[] = {
    {"without_ocr", {}, "image subtitles: searched with --ocr"},
    {"with_ocr", {"--ocr"}, "image subtitles: searched"},
    {"with_ocr_not_chosen", {"--ocr", "--language", "fr"}, "image subtitles: not chosen"},
};

class ocr_listing : public ::testing::TestWithParam<listing_case> {};

TEST_P(ocr_listing, says_what_the_search_does) {
    for (const char* file : {"pgs_dialogue.mkv", "vobsub_dialogue.mkv", "pgs_features.sup"}) {
        // A fresh copy for each file, since the parameter is const and the file's path must not
        // pile up from one round to the next.
        std::vector<std::string> arguments = GetParam().options;
        arguments.insert(arguments.end(), {"--list-tracks", (image_fixtures / file).string()});
        const testing::program_result run = run_program(binary, arguments);
        EXPECT_EQ(run.exit_status, 0) << file << run.standard_error;
        EXPECT_NE(run.standard_output.find(GetParam().treatment), std::string::npos)
            << file << ":\n" << run.standard_output;
    }
}

INSTANTIATE_TEST_SUITE_P(options, ocr_listing, ::testing::ValuesIn(listing_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ocr_search, without_ocr_image_tracks_are_not_searched) {
    for (const char* file : {"pgs_dialogue.mkv", "pgs_features.sup"}) {
        // The empty pattern matches any text, so a count of 0 means that no track was searched,
        // not that nothing matched. The status is still 0.
        const testing::program_result run = run_program(binary, {"-c", "-e", "", (image_fixtures / file).string()});
        EXPECT_EQ(run.exit_status, 0) << run.standard_error;
        EXPECT_EQ(run.standard_output, "Found 0 matches.\n") << file;
    }
}

TEST(ocr_search, finds_lines_and_prints_them_with_their_times) {
    const testing::program_result run =
        run_program(binary, {"--ocr", "Boston", (image_fixtures / "pgs_dialogue.mkv").string()});
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_NE(run.standard_output.find("Lily left for Boston on Monday."), std::string::npos)
        << run.standard_output;
    EXPECT_NE(run.standard_output.find("00:00:08.800"), std::string::npos) << run.standard_output;
}

TEST(ocr_search, walks_take_sup_files_with_all_formats) {
    const testing::temporary_folder folder;
    fs::copy_file(image_fixtures / "pgs_features.sup", folder.path() / "film.sup");
    const testing::program_result taken =
        run_program(binary, {"--ocr", "-r", "--all-formats", "-c", "Ishikawa", folder.path().string()});
    EXPECT_EQ(taken.exit_status, 0) << taken.standard_error;
    // The subtitle and its palette update.
    EXPECT_EQ(taken.standard_output, "Found 2 matches.\n");
    // The same walk without --all-formats passes over film.sup. Nothing is printed at all, unlike
    // a file named as an operand, which would print its count even when that is 0.
    const testing::program_result passed =
        run_program(binary, {"--ocr", "-r", "-c", "Ishikawa", folder.path().string()});
    EXPECT_EQ(passed.standard_output, "");
}

TEST(ocr_search, a_language_not_installed_is_read_in_english_after_one_warning) {
    // Yoruba, by the files' names: Tesseract has data for it, in a package not installed here.
    const testing::temporary_folder folder;
    for (const char* name : {"a.yo.sup", "b.yo.sup"}) fs::copy_file(image_fixtures / "pgs_features.sup", folder.path() / name);
    // Two files in one run are needed to show that the warning comes once for the language and not
    // once for each file.
    const testing::program_result run =
        run_program(binary, {"--ocr", "-c", "Ishikawa", (folder.path() / "a.yo.sup").string(),
                             (folder.path() / "b.yo.sup").string()});
    EXPECT_EQ(run.exit_status, 0);
    // Each file gives the 2 matches that the same .sup file gives in the walk test, so the
    // fallback to English still reads the text, and the warning leaves the status at 0.
    EXPECT_EQ(run.standard_output, "Found 2 matches.\nFound 2 matches.\n");
    // The hint is the system's way to get the data (data_install_hint_test pins each).
    EXPECT_EQ(run.standard_error, "Warning: no OCR data for language 'yor' (" +
                                      data_install_hint("yor", tesseract_data_folder()) +
                                      "); English is used\n");
}

}  // namespace
}  // namespace cuesift
