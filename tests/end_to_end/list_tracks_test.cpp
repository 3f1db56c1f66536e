// --list-tracks run end to end: the lines, the marks of a choice, walks, failures and JSON.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ebml_writer.hpp"
#include "support/json_lines.hpp"
#include "support/matroska_builder.hpp"
#include "support/platform.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/test_paths.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
namespace mb = matroska_builder;
using nlohmann::json;
using testing::json_lines;
using testing::program_result;
using testing::run_program;
using testing::temporary_folder;

using testing::binary;

// A TrackEntry with a language and a name, and any more children.
ebml_writer::bytes entry(std::uint64_t number, std::string_view codec_id, std::uint64_t type,
                         std::string_view language, std::string_view name,
                         const ebml_writer::bytes& more = {}) {
    using namespace ebml_writer;
    // The language is written even when it is "und", so an entry made here never leaves it to
    // Matroska's default.
    bytes children = string_element(matroska::language_id, language);
    // An empty name writes no Name element at all instead of an empty one; the JSON test relies on
    // this when it expects null for track 1.
    if (!name.empty()) children = cat(children, string_element(matroska::name_id, name));
    return mb::track_entry(number, codec_id, type, cat(children, more));
}

// Video, audio, English SRT, French bitmap subtitles, an encrypted SRT, and an ASS track whose
// name holds a tab and a line break.
ebml_writer::bytes movie() {
    // Types 1, 2 and 0x11 are Matroska's video, audio and subtitles. The literal is split after
    // \xA7 because a hex escape takes in every hex digit that follows, and the "a" of "ais" would
    // be read as one.
    const ebml_writer::bytes tracks = ebml_writer::element_of(
        matroska::tracks_id, entry(1, "V_VP8", 1, "und", ""), entry(2, "A_OPUS", 2, "eng", ""),
        entry(3, "S_TEXT/UTF8", 0x11, "eng", "English"),
        entry(4, "S_HDMV/PGS", 0x11, "fre", "Fran\xC3\xA7" "ais"),
        entry(5, "S_TEXT/UTF8", 0x11, "eng", "Secret",
              mb::content_encodings(mb::encoding_fields{.type = 1, .encryption = true})),
        entry(6, "S_TEXT/ASS", 0x11, "ger", "Signs\tand\nsongs"));
    return mb::file_of(mb::segment_info(), tracks, mb::cluster(0, mb::subtitle("hello")));
}

// The files are made once for the whole suite and shared, so a test must not change them. Each run
// starts inside the folder, which lets the cases use short relative names and expect them back in
// the output without a temporary path.
class list_tracks_run : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new temporary_folder;
        testing::write_file(*folder_ / "movie.mkv", movie());
        // Makes "shows" and "season" in one call, and has to come before the writes into either of
        // them.
        fs::create_directories(*folder_ / "shows/season");
        testing::write_file(*folder_ / "shows/a.mkv",
                            mb::small_matroska({{1, "S_TEXT/UTF8"}}, 0, {{1, 0, "hello"}}));
        // Track number 7 in a file with one track shows that the number printed is the one stored
        // in the file, not the track's position.
        testing::write_file(*folder_ / "shows/season/b.webm",
                            mb::small_matroska({{7, "D_WEBVTT/SUBTITLES"}}, 0, {{7, 0, "hello"}}));
        // Named on the command line, this file is an error with status 2; met on the walk of
        // "shows", it leaves no line, no warning and status 0.
        testing::write_file(*folder_ / "shows/notes.txt", "not a video");
        // Subtitle files, one of each codec, one whose name says its language.
        const fs::path fixtures = fs::path(CUESIFT_TEST_DATA) / "subtitle_files";
        // Copied under a new name because the language comes from the name: "film.fr.srt" is
        // listed as fr, while the three copies below keep names without a language and are listed
        // as und.
        fs::copy_file(fixtures / "hand.srt", *folder_ / "film.fr.srt");
        for (const char* name : {"hand.ass", "hand.ssa", "hand.vtt"}) {
            fs::copy_file(fixtures / name, *folder_ / name);
        }
    }
    static void TearDownTestSuite() {
        // The folder is held by a plain pointer, so it has to be deleted here for its destructor
        // to run.
        delete folder_;
        folder_ = nullptr;
    }
    static program_result run(const std::vector<std::string>& arguments) {
        return run_program(binary, arguments, folder_->path());
    }
    static temporary_folder* folder_;
};

temporary_folder* list_tracks_run::folder_ = nullptr;

// Six fields split by tabs: number, kind, codec, language, name, and what a search does with the
// track. A track without a name leaves its field empty, hence two tabs in a row. The tab and line
// break in track 6's name come out as spaces, which keeps one line per track and the fields
// countable.
const std::string movie_lines =
    "1\tvideo\tV_VP8\tund\t\tvideo: not searched\n"
    "2\taudio\tA_OPUS\teng\t\taudio: not searched\n"
    "3\tsubtitles\tS_TEXT/UTF8\teng\tEnglish\ttext: searched\n"
    "4\tsubtitles\tS_HDMV/PGS\tfre\tFran\xC3\xA7" "ais\timage subtitles: searched with --ocr\n"
    "5\tsubtitles\tS_TEXT/UTF8\teng\tSecret\ttext, encrypted: not searched\n"
    "6\tsubtitles\tS_TEXT/ASS\tger\tSigns and songs\ttext: searched\n";

// small_matroska tracks carry no language: English, as Matroska says.
const std::string a_line = "1\tsubtitles\tS_TEXT/UTF8\teng\t\ttext: searched\n";
const std::string b_line = "7\tsubtitles\tD_WEBVTT/SUBTITLES\teng\t\ttext: searched\n";

// A case that succeeds can stop after `out`: the defaults then demand an empty standard error and
// status 0. With another status, `err` is only the beginning of what is expected, so it must not
// be left empty, or any text would pass.
struct list_case {
    const char* name;
    std::vector<std::string> arguments;
    std::string out;
    std::string err = "";
    int status = 0;
};

// The expected lines are copied from the strings above when this array is initialised, so those
// must stay defined before it. With two files or a walk, each line starts with the file's last
// name component: "shows/a.mkv" gives "a.mkv:". A file that fails still counts, so the other one
// keeps its prefix. "--language fr" also chooses the track tagged "fre".
const list_case list_cases[] = {
    // Every word is a file; there is no pattern.
    {"one_file", {"--list-tracks", "movie.mkv"}, movie_lines},
    {"names_with_two_files", {"--list-tracks", "shows/a.mkv", "movie.mkv"},
     "a.mkv:" + a_line + "movie.mkv:1\tvideo\tV_VP8\tund\t\tvideo: not searched\n"
     "movie.mkv:2\taudio\tA_OPUS\teng\t\taudio: not searched\n"
     "movie.mkv:3\tsubtitles\tS_TEXT/UTF8\teng\tEnglish\ttext: searched\n"
     "movie.mkv:4\tsubtitles\tS_HDMV/PGS\tfre\tFran\xC3\xA7" "ais\timage subtitles: searched with --ocr\n"
     "movie.mkv:5\tsubtitles\tS_TEXT/UTF8\teng\tSecret\ttext, encrypted: not searched\n"
     "movie.mkv:6\tsubtitles\tS_TEXT/ASS\tger\tSigns and songs\ttext: searched\n"},
    // mkvmerge's id of track 3 is 2: the audio track, which is no text.
    {"track_marks_its_choice", {"--list-tracks", "--track", "2", "--track", "3", "movie.mkv"},
     "1\tvideo\tV_VP8\tund\t\tvideo: not searched\n"
     "2\taudio\tA_OPUS\teng\t\taudio: chosen, not searched\n"
     "3\tsubtitles\tS_TEXT/UTF8\teng\tEnglish\ttext: chosen, searched\n"
     "4\tsubtitles\tS_HDMV/PGS\tfre\tFran\xC3\xA7" "ais\timage subtitles: searched with --ocr\n"
     "5\tsubtitles\tS_TEXT/UTF8\teng\tSecret\ttext, encrypted: not searched\n"
     "6\tsubtitles\tS_TEXT/ASS\tger\tSigns and songs\ttext: not chosen\n"},
    {"language_chooses_bitmaps_only", {"--list-tracks", "--language", "fr", "movie.mkv"},
     "1\tvideo\tV_VP8\tund\t\tvideo: not searched\n"
     "2\taudio\tA_OPUS\teng\t\taudio: not searched\n"
     "3\tsubtitles\tS_TEXT/UTF8\teng\tEnglish\ttext: not chosen\n"
     "4\tsubtitles\tS_HDMV/PGS\tfre\tFran\xC3\xA7" "ais\timage subtitles: chosen, searched with --ocr\n"
     "5\tsubtitles\tS_TEXT/UTF8\teng\tSecret\ttext, encrypted: not searched\n"
     "6\tsubtitles\tS_TEXT/ASS\tger\tSigns and songs\ttext: not chosen\n"},
    // Walks as a search walks: level by level, the include filter on walked files only.
    {"walk", {"--list-tracks", "-r", "shows"}, "a.mkv:" + a_line + "b.webm:" + b_line},
    {"walk_with_include", {"--list-tracks", "-r", "--include", "*.webm", "shows"},
     "b.webm:" + b_line},
    {"failed_file", {"--list-tracks", "shows/notes.txt", "shows/a.mkv"}, "a.mkv:" + a_line,
     "\"shows/notes.txt\" - error: Not a matroska file!\n", 2},
    // A subtitle file is one track, number 1, of its codec, in the language its name says, and
    // no number chooses it.
    {"subtitle_files", {"--list-tracks", "film.fr.srt", "hand.ass", "hand.ssa", "hand.vtt"},
     "film.fr.srt:1\tsubtitles\tS_TEXT/UTF8\tfr\t\ttext: searched\n"
     "hand.ass:1\tsubtitles\tS_TEXT/ASS\tund\t\ttext: searched\n"
     "hand.ssa:1\tsubtitles\tS_TEXT/SSA\tund\t\ttext: searched\n"
     "hand.vtt:1\tsubtitles\tS_TEXT/WEBVTT\tund\t\ttext: searched\n"},
    {"subtitle_file_chosen_by_language", {"--list-tracks", "--language", "fr", "film.fr.srt"},
     "1\tsubtitles\tS_TEXT/UTF8\tfr\t\ttext: chosen, searched\n"},
    {"subtitle_file_not_chosen_by_number", {"--list-tracks", "--track", "1", "film.fr.srt"},
     "1\tsubtitles\tS_TEXT/UTF8\tfr\t\ttext: not chosen\n"},
    {"color_on_names", {"--list-tracks", "--color=always", "shows/a.mkv", "shows/a.mkv"},
     "\x1b[35ma.mkv\x1b[34m:\x1b[0m" + a_line + "\x1b[35ma.mkv\x1b[34m:\x1b[0m" + a_line},
    {"with_count", {"--list-tracks", "-c", "movie.mkv"}, "", "--list-tracks excludes --count\n", 1},
    {"with_file_list", {"--list-tracks", "-l", "movie.mkv"}, "",
     "--list-tracks excludes --files-with-matches\n", 1},
    {"no_file", {"--list-tracks"}, "", "No file(s) supplied and --recursive is not enabled.\n", 1},
};

TEST_F(list_tracks_run, each_case_end_to_end) {
    // The checks below do not stop the test, so one run reports every failing case, each under its
    // name.
    for (const list_case& c : list_cases) {
        const program_result result = run(c.arguments);
        EXPECT_EQ(result.standard_output, c.out) << c.name;
        // A successful run has its standard error compared whole, which also catches stray
        // warnings; a failed one may print more after the expected message.
        if (c.status == 0) {
            EXPECT_EQ(result.standard_error, c.err) << c.name;
        } else {
            EXPECT_TRUE(result.standard_error.starts_with(c.err)) << c.name << ": " << result.standard_error;
        }
        EXPECT_EQ(result.exit_status, c.status) << c.name;
    }
}

TEST_F(list_tracks_run, json_gives_one_message_per_track) {
    // The two numbers choose a bitmap track and a text track, to tell "chosen" from "searched".
    // The second file does not exist.
    const program_result result =
        run({"--list-tracks", "--json", "--track", "4", "--track", "6", "movie.mkv", "missing.mkv"});
    const std::vector<json> messages = json_lines(result.standard_output);
    // Six tracks and one error. The test stops here on another count, since the indexes below run
    // up to 6.
    ASSERT_EQ(messages.size(), 7u);
    // Messages count from 0 and tracks from 1, so this is track 4. It is chosen yet not searched,
    // because images need --ocr. The whole object is compared, so an added or missing key fails
    // too, while the order of keys does not matter.
    EXPECT_EQ(messages[3], json::parse(R"({"type": "track", "data": {
        "path": {"text": "movie.mkv"},
        "track": {"number": 4, "codec_id": "S_HDMV/PGS", "language": {"text": "fre"},
                  "name": {"text": "Français"}},
        "kind": "subtitles", "searched": false, "chosen": true,
        "search": "image subtitles: searched with --ocr"}})"));
    // The key is present with a null value; at() would throw if it were left out.
    EXPECT_EQ(messages[0].at("data").at("track").at("name"), nullptr);
    EXPECT_EQ(messages[0].at("data").at("chosen"), false);
    // The name as stored, tab and line break included.
    EXPECT_EQ(messages[5].at("data").at("track").at("name"), json::parse(R"({"text": "Signs\tand\nsongs"})"));
    EXPECT_EQ(messages[5].at("data").at("searched"), true);
    // Track 3 is text that could be searched, but the choice of 4 and 6 passes it over.
    EXPECT_EQ(messages[2].at("data").at("search"), "text: not chosen");
    // The missing file gets its message in the JSON stream, after the tracks of the file before
    // it, and a line on standard error as well.
    EXPECT_EQ(messages[6].at("type"), "error");
    EXPECT_EQ(messages[6].at("data").at("path"), json::parse(R"({"text": "missing.mkv"})"));
    // Only the start of the line is looked for; the reason after it is left open.
    EXPECT_NE(result.standard_error.find("\"missing.mkv\" - error: "), std::string::npos);
}

// A subtitle file's one track is listed as its search shows it in every match.
TEST_F(list_tracks_run, json_lists_a_subtitle_file_as_its_search_shows_it) {
    for (const char* file : {"film.fr.srt", "hand.ass", "hand.ssa", "hand.vtt"}) {
        SCOPED_TRACE(file);
        const program_result listing = run({"--list-tracks", "--json", file});
        EXPECT_EQ(listing.exit_status, 0);
        const std::vector<json> listed = json_lines(listing.standard_output);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].at("type"), "track");
        const json& data = listed[0].at("data");
        EXPECT_EQ(data.at("kind"), "subtitles");
        EXPECT_EQ(data.at("searched"), true);
        // With no --track or --language the track counts as chosen, although the "search" text
        // says only "text: searched"; the word "chosen" appears there when a choice was given.
        EXPECT_EQ(data.at("chosen"), true);
        EXPECT_EQ(data.at("search"), "text: searched");
        // Counted because the loop below would pass without checking anything if the search
        // printed no match.
        std::size_t matches = 0;
        // The empty pattern matches any text, so the same search works for all four files whatever
        // their subtitles say.
        for (const json& message : json_lines(run({"--json", "", file}).standard_output)) {
            if (message.at("type") != "match") continue;
            // Compares the track object as a whole, so number, codec, language and name must all
            // agree between listing and search.
            EXPECT_EQ(message.at("data").at("track"), data.at("track"));
            ++matches;
        }
        EXPECT_GT(matches, 0u);
    }
}

}  // namespace
}  // namespace cuesift
