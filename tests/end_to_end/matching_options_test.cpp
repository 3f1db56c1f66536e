// How the pattern meets the text, run end to end: whole words (-w) and characters (--unicode), as
// the lines, their highlights and the JSON submatches show them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/json_lines.hpp"
#include "support/matroska_builder.hpp"
#include "support/platform.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/test_paths.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::program_result;
using testing::run_program;
using testing::temporary_folder;

using testing::binary;

// One SRT track, one subtitle a second. The fourth is Latin-1, not UTF-8.
std::vector<std::uint8_t> texts_file() {
    return matroska_builder::small_matroska({{1, "S_TEXT/UTF8"}}, 1000,
                                            {{1, 0, "Bonjour \xC3\x89lodie !"},
                                             {1, 1000, "STRASSE"},
                                             {1, 2000, "die Stra\xC3\x9F" "e"},
                                             {1, 3000, "caf\xE9 au lait"},
                                             {1, 4000, "un \xC3\xA9t\xC3\xA9, caf\xC3\xA9"},
                                             {1, 5000, "concatenate the cat"}});
}

class matching_options : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new temporary_folder;
        testing::write_file(*folder_ / "texts.mkv", texts_file());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static program_result run(std::vector<std::string> arguments) {
        arguments.push_back("texts.mkv");
        return run_program(binary, arguments, folder_->path());
    }
    static temporary_folder* folder_;
};

temporary_folder* matching_options::folder_ = nullptr;

struct matching_case {
    const char* name;
    std::vector<std::string> arguments;  // before the file
    std::string out;
};

const std::string red = "\x1b[31m";
const std::string reset = "\x1b[0m";
// The start of a coloured line at a whole second.
std::string at(int second) {
    return "\x1b[32m00:00:0" + std::to_string(second) + ".000\x1b[34m:" + reset;
}

const matching_case matching_cases[] = {
    // Bytes, as ever: -i folds ASCII only, and `.` takes one byte, also half a character.
    {"bytes_fold_ascii_only", {"-i", "\xC3\xA9lodie"}, ""},
    {"bytes_dot_splits_a_character",
     {"--color=always", "-e", "caf."},
     at(4) + red + "caf\xE9" + reset + " au lait\n" + at(5) + "un \xC3\xA9t\xC3\xA9, " + red +
         "caf\xC3" + reset + "\xA9\n"},
    // Characters.
    {"unicode_folds_accented_letters", {"--unicode", "-i", "\xC3\xA9lodie"},
     "00:00:01.000:Bonjour \xC3\x89lodie !\n"},
    {"unicode_highlights_whole_characters", {"--unicode", "-i", "--color=always", "\xC3\xA9lodie"},
     at(1) + "Bonjour " + red + "\xC3\x89lodie" + reset + " !\n"},
    {"unicode_sharp_s_finds_no_double_s", {"--unicode", "-i", "stra\xC3\x9F" "e"},
     "00:00:03.000:die Stra\xC3\x9F" "e\n"},
    {"unicode_double_s_finds_no_sharp_s", {"--unicode", "-i", "strasse"}, "00:00:02.000:STRASSE\n"},
    {"unicode_dot_is_one_character_never_an_invalid_byte",
     {"--unicode", "--color=always", "-e", "caf."},
     at(5) + "un \xC3\xA9t\xC3\xA9, " + red + "caf\xC3\xA9" + reset + "\n"},
    // Whole words.
    {"words_skip_a_word_holding_the_pattern", {"--color=always", "-w", "cat"},
     at(6) + "concatenate the " + red + "cat" + reset + "\n"},
    {"words_ascii_in_bytes", {"-w", "caf"},
     "00:00:04.000:caf\xE9 au lait\n00:00:05.000:un \xC3\xA9t\xC3\xA9, caf\xC3\xA9\n"},
    // With --unicode é is a letter; an invalid byte is no word character.
    {"words_unicode_letters", {"--unicode", "-w", "caf"}, "00:00:04.000:caf\xE9 au lait\n"},
    {"words_unicode_accented_word", {"--unicode", "-w", "-i", "\xC3\x89t\xC3\xA9"},
     "00:00:05.000:un \xC3\xA9t\xC3\xA9, caf\xC3\xA9\n"},
};

TEST_F(matching_options, each_case_end_to_end) {
    for (const matching_case& c : matching_cases) {
        const program_result result = run(c.arguments);
        EXPECT_EQ(result.standard_output, c.out) << c.name;
        EXPECT_EQ(result.standard_error, "") << c.name;
        EXPECT_EQ(result.exit_status, 0) << c.name;
    }
}

// The first match message's submatch.
json first_submatch(const std::string& output) {
    for (const json& message : testing::json_lines(output)) {
        if (message.at("type") == "match") return message.at("data").at("submatches").at(0);
    }
    return nullptr;
}

TEST_F(matching_options, json_submatches_are_whole_characters) {
    // Bytes: the first match is the Latin-1 text's, its last byte no UTF-8.
    EXPECT_EQ(first_submatch(run({"--json", "-e", "caf."}).standard_output),
              json::parse(R"({"match": {"bytes": "Y2Fm6Q=="}, "start": 0, "end": 4})"));
    EXPECT_EQ(first_submatch(run({"--json", "-e", ", caf."}).standard_output),
              json::parse(R"({"match": {"bytes": "LCBjYWbD"}, "start": 8, "end": 14})"));
    EXPECT_EQ(first_submatch(run({"--json", "--unicode", "-e", "caf."}).standard_output),
              json::parse(R"({"match": {"text": "café"}, "start": 10, "end": 15})"));
    EXPECT_EQ(first_submatch(run({"--json", "--unicode", "-i", "\xC3\xA9lodie"}).standard_output),
              json::parse(R"({"match": {"text": "Élodie"}, "start": 8, "end": 15})"));
}

TEST_F(matching_options, pattern_that_is_no_utf8_is_refused_with_unicode) {
    if (testing::on_windows) GTEST_SKIP() << "Windows command lines are always Unicode text";
    const program_result refused = run({"--unicode", "caf\xE9"});
    EXPECT_TRUE(refused.standard_error.starts_with("Failed to compile pattern: UTF-8 error"))
        << refused.standard_error;
    EXPECT_EQ(refused.standard_output, "");
    EXPECT_EQ(refused.exit_status, 1);
    // As bytes it finds the Latin-1 text.
    EXPECT_EQ(run({"caf\xE9"}).standard_output, "00:00:04.000:caf\xE9 au lait\n");
}

}  // namespace
}  // namespace cuesift
