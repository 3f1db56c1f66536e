// MP4, M4V and QuickTime files run end to end: each shows what its mkvmerge twin of the same cues
// shows, walks take them under --all-formats, and the options that choose tracks use their track
// IDs and languages.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/json_lines.hpp"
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
const fs::path mp4_fixtures = fs::path(CUESIFT_TEST_DATA) / "mp4";

// The match messages of a --json run, with their times, ends, text and submatches: the path and
// the track differ between twins (track IDs count the video, codec ids differ).
std::vector<json> mp4_matches_of(const fs::path& file) {
    return testing::match_messages(binary, file, {"path", "track"});
}

// Both names are relative to mp4_fixtures. The twin's run supplies the expected messages, and one
// twin may serve several files, as plain.mkv does for plain.mp4 and plain.m4v.
struct twin_case {
    const char* file;
    const char* twin;
};

class mp4_twin_run : public ::testing::TestWithParam<twin_case> {};

TEST_P(mp4_twin_run, json_as_the_twin) {
    const std::vector<json> twin = mp4_matches_of(mp4_fixtures / GetParam().twin);
    // Two runs that both find nothing would compare equal, so an empty reference ends the test
    // before the comparison can pass on it.
    ASSERT_FALSE(twin.empty());
    // Whole vectors are compared, so a missing, additional or reordered match fails as surely as a
    // wrong time or text.
    EXPECT_EQ(mp4_matches_of(mp4_fixtures / GetParam().file), twin);
}

INSTANTIATE_TEST_SUITE_P(
    files, mp4_twin_run,
    ::testing::Values(twin_case{"plain.mp4", "plain.mkv"}, twin_case{"plain.m4v", "plain.mkv"},
                      twin_case{"plain.mov", "plain.mov.mkv"},
                      twin_case{"fragmented.mp4", "fragmented.mkv"},
                      twin_case{"edit_list.mp4", "edit_list.mkv"},
                      twin_case{"two_languages.mp4", "two_languages.mkv"}),
    [](const auto& info) {
        // GoogleTest wants unique names made of letters, digits and underscores. The name
        // therefore comes from the file and not from the twin, which repeats, and its dots are
        // replaced: plain.m4v becomes plain_m4v.
        std::string name = info.param.file;
        for (char& c : name) {
            if (c == '.') c = '_';
        }
        return name;
    });

// One command line and what it must produce. Cases that leave out the last two members expect
// status 0 and have their output compared as printed.
struct mp4_run_case {
    const char* name;
    std::vector<std::string> arguments;  // the file names are those of the run's folder
    std::string standard_output;
    std::string standard_error;
    int exit_status = 0;
    // Only the actual output is sorted, so standard_output must already be written in byte order,
    // where capitals come before small letters: Film.MP4, clip.mov, show.m4v.
    bool walk_order = false;  // lines in the order the folder lists its files, compared sorted
};

// Sorts by byte value. getline drops the newline, so each line gets one back before it is joined
// again; a last line that had none gains one, and empty text stays empty.
std::string sorted_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// mp4_run_case. Failure reports then show the case's name instead of raw bytes.
void PrintTo(const mp4_run_case& c, std::ostream* out) { *out << c.name; }

// A library with MP4 files in it, one named in capitals, and a file that ends like one but is
// text.
class mp4_file_runs : public ::testing::TestWithParam<mp4_run_case> {
protected:
    // Runs once for a whole suite. The TEST_P cases and the TEST_F below register as two suites,
    // runs/mp4_file_runs and mp4_file_runs, so each suite gets a folder of its own. Tests within a
    // suite share it and must leave its files unchanged.
    static void SetUpTestSuite() {
        folder_ = new temporary_folder;
        const fs::path library = *folder_ / "library";
        fs::create_directory(library);
        fs::copy_file(mp4_fixtures / "two_languages.mp4", library / "Film.MP4");
        fs::copy_file(mp4_fixtures / "plain.mov", library / "clip.mov");
        fs::copy_file(mp4_fixtures / "plain.m4v", library / "show.m4v");
        for (const char* name : {"fragmented.mp4", "every_kind.mov", "timed_text_markup.mp4"}) {
            fs::copy_file(mp4_fixtures / name, *folder_ / name);
        }
        // The text contains Hello, the pattern of text_named_mp4, so the empty output expected
        // there shows that the file is rejected and not searched as plain text.
        testing::write_file(*folder_ / "notes.mp4", std::string("Hello, these are notes.\n"));
    }
    static void TearDownTestSuite() { delete folder_; }
    static temporary_folder* folder_;
};

temporary_folder* mp4_file_runs::folder_ = nullptr;

TEST_P(mp4_file_runs, give_what_a_user_expects) {
    const mp4_run_case& c = GetParam();
    std::vector<std::string> arguments = {"--color=never"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // Running inside the folder lets the cases use relative names and keeps the temporary folder's
    // path out of the expected output.
    const auto result = run_program(binary, arguments, folder_->path());
    EXPECT_EQ(c.walk_order ? sorted_lines(result.standard_output) : result.standard_output,
              c.standard_output);
    EXPECT_EQ(result.standard_error, c.standard_error);
    EXPECT_EQ(result.exit_status, c.exit_status);
}

// An empty pattern matches any text, so the cases that pass one with -c count what the track
// choice leaves: Film.MP4 gives 2 for text track 3 and 0 for video track 1. A search that finds
// nothing still ends with status 0; only the cases on notes.mp4 expect 2. Listing rows are
// separated by tabs with the name before the treatment, so a track without a name shows two tabs
// in a row.
INSTANTIATE_TEST_SUITE_P(
    runs, mp4_file_runs,
    ::testing::Values(
        mp4_run_case{"walk_takes_matroska_only_by_default", {"-r", "HELLO", "library"}, "", ""},
        mp4_run_case{"all_formats_walk_finds_every_kind_in_any_case",
                 {"-r", "--all-formats", "HELLO", "library"},
                 "Film.MP4:00:00:03.500:HELLO?\n"
                 "clip.mov:00:00:03.500:HELLO?\n"
                 "show.m4v:00:00:03.500:HELLO?\n",
                 "", 0, true},
        mp4_run_case{"language_from_mdhd", {"--language", "de", "-i", "caf", "library/Film.MP4"},
                 "00:00:02.000:Grüße aus dem Café.\n", ""},
        mp4_run_case{"macintosh_language_code", {"--language", "en", "-c", "", "library/clip.mov"}, "Found 4 matches.\n", ""},
        mp4_run_case{"track_id_from_tkhd", {"--track", "3", "-c", "", "library/Film.MP4"}, "Found 2 matches.\n", ""},
        mp4_run_case{"video_track_id_chooses_no_text", {"--track", "1", "-c", "", "library/Film.MP4"}, "Found 0 matches.\n", ""},
        mp4_run_case{"fragments_read", {"-i", "friend", "fragmented.mp4"},
                 "00:00:02.000:- Who's asking? - A friend from the café.\n", ""},
        mp4_run_case{"text_named_mp4", {"Hello", "notes.mp4"}, "", "Error: Not a matroska file!\n", 2},
        // Every track in stored order with its tkhd ID, sample description, language and udta
        // name; closed captions and TTML are subtitles that are not read.
        mp4_run_case{"list_every_kind",
                 {"--list-tracks", "every_kind.mov", "timed_text_markup.mp4", "fragmented.mp4"},
                 "every_kind.mov:1\tvideo\tavc1\tund\t\tvideo: not searched\n"
                 "every_kind.mov:2\taudio\tmp4a\tund\t\taudio: not searched\n"
                 "every_kind.mov:3\tsubtitles\ttext\teng\tEnglish SDH\ttext: searched\n"
                 "every_kind.mov:4\tsubtitles\tc608\teng\t\tsubtitle codec not read: not searched\n"
                 "timed_text_markup.mp4:1\tsubtitles\ttx3g\tfre\tFrançais\ttext: searched\n"
                 "timed_text_markup.mp4:2\tsubtitles\tstpp\tger\t\tsubtitle codec not read: not searched\n"
                 "fragmented.mp4:1\tsubtitles\ttx3g\tfre\t\ttext: searched\n",
                 ""},
        mp4_run_case{"list_marks_a_language_choice", {"--list-tracks", "--language", "de", "library/Film.MP4"},
                 "1\tvideo\tavc1\tund\t\tvideo: not searched\n"
                 "2\tsubtitles\ttx3g\teng\t\ttext: not chosen\n"
                 "3\tsubtitles\ttx3g\tger\t\ttext: chosen, searched\n",
                 ""},
        mp4_run_case{"list_marks_a_track_id_choice", {"--list-tracks", "--track", "1", "library/Film.MP4"},
                 "1\tvideo\tavc1\tund\t\tvideo: chosen, not searched\n"
                 "2\tsubtitles\ttx3g\teng\t\ttext: not chosen\n"
                 "3\tsubtitles\ttx3g\tger\t\ttext: not chosen\n",
                 ""},
        mp4_run_case{"list_walk_all_formats", {"--list-tracks", "-r", "--all-formats", "library"},
                 "Film.MP4:1\tvideo\tavc1\tund\t\tvideo: not searched\n"
                 "Film.MP4:2\tsubtitles\ttx3g\teng\t\ttext: searched\n"
                 "Film.MP4:3\tsubtitles\ttx3g\tger\t\ttext: searched\n"
                 "clip.mov:1\tsubtitles\ttext\teng\t\ttext: searched\n"
                 "show.m4v:1\tsubtitles\ttx3g\tfre\t\ttext: searched\n",
                 "", 0, true},
        mp4_run_case{"list_text_named_mp4", {"--list-tracks", "notes.mp4"}, "", "Error: Not a matroska file!\n", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A listed text track is the track every match of its search names, name included.
TEST_F(mp4_file_runs, json_listing_shows_tracks_as_their_search_does) {
    // Each of these files has one searched text track beside at least one track that is not
    // searched. GetParam has no value in a TEST_F, so the files are listed here.
    for (const char* file : {"every_kind.mov", "timed_text_markup.mp4"}) {
        SCOPED_TRACE(file);
        std::vector<json> searched;
        for (const json& message :
             testing::json_lines(run_program(binary, {"--list-tracks", "--json", file}, folder_->path()).standard_output)) {
            if (message.at("data").at("searched") == true) searched.push_back(message.at("data").at("track"));
        }
        // Ends the test before searched[0] is read from an empty vector, and catches a listing
        // that marks an unread track, such as c608 or stpp, as searched.
        ASSERT_EQ(searched.size(), 1u);
        std::size_t matches = 0;
        for (const json& message :
             testing::json_lines(run_program(binary, {"--json", "", file}, folder_->path()).standard_output)) {
            if (message.at("type") != "match") continue;
            EXPECT_EQ(message.at("data").at("track"), searched[0]);
            ++matches;
        }
        // Without this, a search that finds nothing would pass, as the comparison in the loop
        // would never have run.
        EXPECT_GT(matches, 0u);
    }
}

}  // namespace
}  // namespace cuesift
