// Subtitle files beside the videos, run end to end: each shows what its mkvmerge twin shows, legacy
// encodings are found by their text, walks take them under --all-formats, and the options that
// choose tracks treat them as one track.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/match_messages.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/test_paths.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::run_program;
using testing::temporary_folder;

using testing::binary;
// CUESIFT_TEST_DATA comes from the build, so the fixtures are found whatever folder the test is
// started in.
const fs::path fixtures = fs::path(CUESIFT_TEST_DATA) / "subtitle_files";

// The match messages of a --json run, without the path, which differs between twins.
std::vector<json> matches_of(const fs::path& file) {
    // Other than the path, every field of a message counts in the comparison, so a wrong time or
    // track field fails as surely as a wrong text.
    return testing::match_messages(binary, file, {"path"});
}

// The parameter is a file name under the fixtures folder; its Matroska twin must lie beside it.
class mkvmerge_twin_run : public ::testing::TestWithParam<const char*> {};

TEST_P(mkvmerge_twin_run, json_as_the_twin) {
    const fs::path file = fixtures / GetParam();
    // The extension is added, not replaced: hand.srt has the twin hand.srt.mkv and hand.ass has
    // hand.ass.mkv, so the two never share one.
    const std::vector<json> twin = matches_of(file.string() + ".mkv");
    // Two empty lists compare equal, so without this check a run that matched nothing on either
    // side would pass.
    ASSERT_FALSE(twin.empty());
    EXPECT_EQ(matches_of(file), twin);
}

INSTANTIATE_TEST_SUITE_P(
    files, mkvmerge_twin_run,
    ::testing::Values("hand.srt", "hand.ass", "hand.ssa", "hand.vtt", "ffmpeg.srt", "ffmpeg.ass",
                      "ffmpeg.vtt", "cp1252.srt", "shift_jis.srt", "utf16le.srt", "utf16be.ass"),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, and the
        // names must differ within the suite. Keeping the extension does both: hand.srt becomes
        // hand_srt, apart from hand_ass.
        std::string name = info.param;
        for (char& c : name) {
            if (c == '.') c = '_';
        }
        return name;
    });

// One command line and all it must give. Both output streams are compared whole, so an unexpected
// warning fails a row too.
struct run_case {
    const char* name;
    std::vector<std::string> arguments;  // the file names are those of the run's folder
    std::string standard_output;
    std::string standard_error;
    // Rows that end in success leave this out; the notes.txt row gives 2.
    int exit_status = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// run_case.
void PrintTo(const run_case& c, std::ostream* out) { *out << c.name; }

// A library as media servers keep it: a video with subtitle files beside it, named with their
// languages, and a text file that is nothing cuesift reads.
class subtitle_file_runs : public ::testing::TestWithParam<run_case> {
protected:
    // Runs once, before the suite's first test. All rows share the folder, so a run must not
    // change what is in it.
    static void SetUpTestSuite() {
        folder_ = new temporary_folder;
        const fs::path show = *folder_ / "show";
        fs::create_directory(show);
        fs::copy_file(fs::path(CUESIFT_TEST_DATA) / "long_times.mkv", show / "Show - S01E01.mkv");
        fs::copy_file(fixtures / "hand.srt", show / "Show - S01E01.en.srt");
        // The capital extension is there for the letter-case row, and the "fr" in the name for the
        // row that chooses by language.
        fs::copy_file(fixtures / "hand.ass", show / "Show - S01E01.fr.forced.ASS");
        fs::copy_file(fixtures / "cp1252.srt", *folder_ / "cp1252.srt");
        fs::copy_file(fixtures / "shift_jis.srt", *folder_ / "shift_jis.srt");
        fs::copy_file(fixtures / "utf16le.srt", *folder_ / "utf16le.srt");
        testing::write_file(*folder_ / "notes.txt", std::string("Hello, these are notes.\n"));
        // Blocks 2 and 3 are the two the warning counts: one has a letter in its start time, the
        // other ends at 4 s after starting at 5 s. Blocks 1 and 4 around them must still be found.
        testing::write_file(*folder_ / "damaged.srt",
                            std::string("1\n00:00:01,000 --> 00:00:02,000\nhello one\n\n"
                                        "2\n00:00:0x,000 --> 00:00:04,000\nhello lost\n\n"
                                        "3\n00:00:05,000 --> 00:00:04,000\nhello backwards\n\n"
                                        "4\n00:00:06,000 --> 00:00:07,000\nhello four\n"));
    }
    static void TearDownTestSuite() { delete folder_; }
    static temporary_folder* folder_;
};

temporary_folder* subtitle_file_runs::folder_ = nullptr;

TEST_P(subtitle_file_runs, give_what_a_user_expects) {
    const run_case& c = GetParam();
    // Goes before the row's own arguments, so the expected outputs can be written without colour
    // codes.
    std::vector<std::string> arguments = {"--color=never"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const auto result = run_program(binary, arguments, folder_->path());
    EXPECT_EQ(result.standard_output, c.standard_output);
    EXPECT_EQ(result.standard_error, c.standard_error);
    EXPECT_EQ(result.exit_status, c.exit_status);
}

// A walk puts the file's name before each match, a single named file does not. In the
// named_encoding row the bytes that are é and à in Windows-1252 are read as Cyrillic letters,
// written as UTF-8 D0 B9 and D0 B0; its pattern stops at "caf" because no é is left to match.
INSTANTIATE_TEST_SUITE_P(
    runs, subtitle_file_runs,
    ::testing::Values(
        run_case{"windows_1252_found_by_its_text", {"café", "cp1252.srt"},
                 "00:00:07.000:- Who's there? - A friend from the café, déjà vu.\n", ""},
        run_case{"shift_jis_found_by_its_text", {"晴れる", "shift_jis.srt"},
                 "00:00:03.000:明日も晴れるでしょうか。\n", ""},
        run_case{"utf16_found_by_its_text", {"déjà", "utf16le.srt"},
                 "00:00:07.000:- Who's there? - A friend from the café, déjà vu.\n", ""},
        run_case{"named_encoding", {"--sub-encoding", "cp1251", "caf", "cp1252.srt"},
                 "00:00:07.000:- Who's there? - A friend from the caf\xD0\xB9, d\xD0\xB9j\xD0\xB0 vu.\n", ""},
        run_case{"walk_takes_matroska_only_by_default", {"-r", "-i", "second line", "show"}, "", ""},
        run_case{"all_formats_walk_finds_the_sidecar", {"-r", "--all-formats", "-i", "second line", "show"},
                 "Show - S01E01.en.srt:00:00:01.000:Hello there, second line\n", ""},
        run_case{"all_formats_walk_ignores_letter_case", {"-r", "--all-formats", "with commas", "show"},
                 "Show - S01E01.fr.forced.ASS:00:00:01.000:Hello there, with commas\n", ""},
        run_case{"language_from_the_name", {"-r", "--all-formats", "--language", "fr", "Hello", "show"},
                 "Show - S01E01.fr.forced.ASS:00:00:01.000:Hello there, with commas\n", ""},
        run_case{"track_number_does_not_choose_a_subtitle_file", {"--track", "1", "Hello", "show/Show - S01E01.en.srt"}, "", ""},
        run_case{"nothing_cuesift_reads", {"Hello", "notes.txt"}, "", "Error: Not a matroska file!\n", 2},
        run_case{"blocks_passed_over_told_once", {"hello", "damaged.srt"},
                 "00:00:01.000:hello one\n00:00:06.000:hello four\n",
                 "Warning: passed over 2 blocks that did not parse\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cuesift
