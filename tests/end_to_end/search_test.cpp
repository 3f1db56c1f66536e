// The built program on real files: standard output, standard error and exit status, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/matroska_builder.hpp"
#include "support/platform.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/test_paths.hpp"
#include "support/zlib_stream.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
using matroska_builder::small_matroska;
using testing::expected_errors;
using testing::on_windows;
using testing::program_result;
using testing::run_on_terminal;
using testing::run_program;
using testing::system_text;
using testing::temporary_folder;
using testing::write_file;

using testing::binary;
using testing::data;
// The two macros must be defined by the build as something a path can be made from. Tests run the
// program in another working directory, so a relative value would still serve the copies made here
// but not a path handed to the program.
const fs::path samples = CUESIFT_SAMPLES;
const fs::path wild = CUESIFT_WILD;

// Rows are filled by position, so the order of the fields is part of every row: a field added in
// the middle would shift the values after it.
struct golden_case {
    // Shown beside a failed expectation. All rows run inside one test, so this is what tells which
    // row broke.
    const char* name;
    std::vector<std::string> arguments;  // run in tests/data; "samples/" is the samples folder
    // Compared as a whole, so the order of lines and the final line feed count too.
    std::string out;
    // Messages that come from the system are built with system_text, because their wording depends
    // on the platform; the program's own messages are written out.
    std::string err;
    // Rows that expect success leave this out and get 0 from the default.
    int status = 0;  // 2 once an error line was written
};

// Three subtitle tracks of mkvmerge_indexed.mkv, in file order, whichever path reads them.
const std::string indexed_hello =
    "00:00:00.200:Hello, is the lamp lit?\n"
    "00:00:01.000:LIGHTHOUSE - hello to all ships\n"
    "00:00:02.900:HELLO down there!\n"
    "00:00:03.000:HELLO, l\xc3\xa0-bas !\n"
    "00:00:06.500:hello, hello, hello\n"
    "00:00:11.000:One more hello before the end.\n";

// The array must stay below indexed_hello: objects in one source file are initialised in order of
// definition, and two rows copy that string. A file that fails still gets a total under -c. So the
// recursive row expects four zeros: three from the Matroska files copied into samples, and one
// from README.md given as an operand, which also accounts for its error line and status 2.
const golden_case golden_cases[] = {
    {"one_file_shows_no_name",
     {"-i", "hello", "long_times.mkv"},
     "00:00:01.000:First words: hello.\n"
     "25:00:00.250:A day and an hour later, hello again.\n",
     ""},
    {"several_files_show_their_names",
     {"hello", "samples/episode01.mkv", "samples/episode02.mkv", "samples/trailer.webm"},
     "episode01.mkv:00:00:07.000:Say hello to Marguerite for me.\n"
     "episode02.mkv:00:00:01.000:He said hello? After ten years, just hello?\n",
     ""},
    {"count_per_file_without_names",
     {"-c", "-i", "hello", "samples/episode01.mkv", "samples/episode02.mkv",
      "samples/trailer.webm"},
     "Found 2 matches.\nFound 1 matches.\nFound 2 matches.\n",
     ""},
    {"invert_match_prints_the_other_subtitles",
     {"--invert-match", "-i", "hello", "samples/episode01.mkv"},
     "00:00:03.000:Only the keeper, and the gulls.\n"
     "00:00:05.000:- The lamp went dark last night. - I know. I was the one who saw it.\n"
     "00:00:09.000:Tell her the bell rang twice.\n",
     ""},
    {"invert_match_counts",
     {"-c", "--invert-match", "x", "long_times.mkv"},
     "Found 4 matches.\n",
     ""},
    {"case_matters_without_ignore_case",
     {"HELLO", "mkvmerge_all_text.mkv"},
     "00:00:03.500:HELLO?\n",
     ""},
    {"ignore_case_takes_every_spelling_from_srt_ass_and_webvtt_tracks",
     {"--ignore-case", "hello", "mkvmerge_all_text.mkv"},
     "00:00:00.500:Hello there!\n"
     "00:00:00.700:Hello, hello, hello!\n"
     "00:00:01.000:Hello from the track nobody searches.\n"
     "00:00:03.500:HELLO?\n"
     "01:02:03.004:Well, hello again, an hour later.\n",
     ""},
    {"regexp",
     {"-e", "[0-9]{3}-[0-9]{4}", "mkvmerge_all_text.mkv"},
     "00:00:04.000:Call 555-0199 before midnight.\n",
     ""},
    {"regexp_ignoring_case_over_webvtt_and_ass",
     {"-e", "-i", "^hel+o\\b", "ffmpeg_webvtt.webm", "ffmpeg_srt.mkv"},
     "ffmpeg_webvtt.webm:00:00:00.500:Hello Alice.\n"
     "ffmpeg_webvtt.webm:00:00:02.500:HELLO? Can you hear me?\n"
     "ffmpeg_webvtt.webm:01:02:03.004:hello from an hour later\n"
     "ffmpeg_srt.mkv:00:00:00.500:Hello, is this the ferry?\n"
     "ffmpeg_srt.mkv:00:00:00.600:Hello, ferry!\n"
     "ffmpeg_srt.mkv:00:00:01.600:HELLO\n",
     ""},
    {"webm_webvtt_shows_cue_text_without_identifiers_or_settings",
     {"", "ffmpeg_webvtt_settings.webm", "ffmpeg_webvtt.webm"},
     "ffmpeg_webvtt_settings.webm:00:00:00.500:Tickets, please.\n"
     "ffmpeg_webvtt_settings.webm:00:00:00.600:[door creaks]\n"
     "ffmpeg_webvtt_settings.webm:00:00:01.500:No settings are shown, only words.\n"
     "ffmpeg_webvtt_settings.webm:00:00:02.500:Goodbye, platform nine.\n"
     "ffmpeg_webvtt_settings.webm:00:00:02.600:[train whistle]\n"
     "ffmpeg_webvtt.webm:00:00:00.500:Hello Alice.\n"
     "ffmpeg_webvtt.webm:00:00:01.500:Oh, hello, Bob. Long time no see.\n"
     "ffmpeg_webvtt.webm:00:00:02.500:HELLO? Can you hear me?\n"
     "ffmpeg_webvtt.webm:00:00:03.500:Meet me at 10:45 on platform 9.\n"
     "ffmpeg_webvtt.webm:01:02:03.004:hello from an hour later\n",
     ""},
    {"cue_identifiers_and_settings_never_match",
     {"-c", "-e", "-i", "position|align|line:|size:|intro-1|outro-2|caption-1|platform-1|greeting",
      "ffmpeg_webvtt_settings.webm", "ffmpeg_webvtt.webm", "mkvmerge_webvtt.mkv"},
     "Found 0 matches.\nFound 0 matches.\nFound 0 matches.\n",
     ""},
    {"matroska_webvtt_codec_is_searched",
     {"", "mkvmerge_webvtt.mkv"},
     "00:00:00.500:Tickets, please.\n"
     "00:00:01.500:The last train leaves at midnight.\n"
     "02:03:04.005:Hello from the night shift.\n",
     ""},
    {"zlib_compressed_tracks_are_searched_as_text",
     {"-i", "hello", "mkvmerge_zlib_text.mkv"},
     "00:00:00.500:Hello from a compressed track.\n"
     "00:00:00.600:Hello, inflated world!\n"
     "00:00:02.000:Upper line lower line, hello\n"
     "00:00:02.500:A long line: hello, hello, hello, hello, hello, hello, hello, hello, hello, "
     "hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, "
     "hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, hello, "
     "hello, hello, hello, hello, hello, the end.\n"
     "01:02:03.004:HELLO, an hour later.\n",
     ""},
    {"file_with_cues_and_statistics_through_its_index",
     {"-i", "hello", "mkvmerge_indexed.mkv"},
     indexed_hello,
     ""},
    {"file_with_cues_and_statistics_walked_whole",
     {"--no-index", "-i", "hello", "mkvmerge_indexed.mkv"},
     indexed_hello,
     ""},
    {"missing_file_among_good_ones",
     {"-i", "hello", "samples/episode01.mkv", "missing.mkv", "samples/trailer.webm"},
     "episode01.mkv:00:00:01.000:Hello? Is anyone up here?\n"
     "episode01.mkv:00:00:07.000:Say hello to Marguerite for me.\n"
     "trailer.webm:00:00:03.000:Hello, old friend.\n"
     "trailer.webm:00:00:07.500:HELLO? Who's there?\n",
     "\"missing.mkv\" - error: " + system_text(expected_errors.no_such_file) + "\n", 2},
    {"single_missing_file_names_no_file",
     {"hello", "missing.mkv"},
     "",
     "Error: " + system_text(expected_errors.no_such_file) + "\n", 2},
    {"directory_without_recursive",
     {"hello", "samples"},
     "",
     "Error: " + system_text(expected_errors.directory_opened) + "\n", 2},
    {"file_that_is_not_matroska",
     {"hello", "samples/README.md"},
     "",
     "Error: Not a matroska file!\n", 2},
    {"count_after_a_failed_file",
     {"-c", "hello", "samples/README.md", "long_times.mkv"},
     "Found 0 matches.\nFound 2 matches.\n",
     "\"samples/README.md\" - error: Not a matroska file!\n", 2},
    // README.md fails as an operand but is never taken from the walked folder.
    {"recursive_walk_filters_entries_but_not_operands",
     {"-r", "-c", "no such words", "samples/", "samples/README.md"},
     "Found 0 matches.\nFound 0 matches.\nFound 0 matches.\nFound 0 matches.\n",
     "\"samples/README.md\" - error: Not a matroska file!\n", 2},
};

// Runs in a copy of tests/data with the samples beside it, so that paths stay short and fixed.
class golden : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so all golden tests share
    // one folder. They only read from it; tests that need other files build a temporary_folder of
    // their own. A test that wrote here would change what later tests see.
    static void SetUpTestSuite() {
        // Owned through a raw pointer and released in TearDownTestSuite.
        folder_ = new temporary_folder;
        // A data file named in golden_cases or passed to run by its bare name has to be listed
        // here too, or the program reports it as missing.
        for (const char* name : {"long_times.mkv", "mkvmerge_all_text.mkv", "ffmpeg_srt.mkv",
                                 "ffmpeg_webvtt.webm", "ffmpeg_webvtt_settings.webm",
                                 "mkvmerge_webvtt.mkv", "mkvmerge_zlib_text.mkv",
                                 "mkvmerge_plain_text.mkv", "mkvmerge_indexed.mkv"}) {
            // This form of copy_file throws on failure, so an absent fixture shows up in the
            // set-up and not as puzzling program output.
            fs::copy_file(data / name, *folder_ / name);
        }
        // copy_file does not create parent folders, so this must come before the sample copies.
        fs::create_directory(*folder_ / "samples");
        // README.md is the one file here that is not Matroska; the rows about failing files depend
        // on it.
        for (const char* name : {"episode01.mkv", "episode02.mkv", "trailer.webm", "README.md"}) {
            fs::copy_file(samples / name, *folder_ / "samples" / name);
        }
    }
    // Called once after the last test of the suite. The pointer goes back to null, so nothing
    // keeps the address of a destroyed folder; a repeated run of the suite makes a new one.
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    // Starts the program inside the shared folder, which is why the rows can use bare names and
    // "samples/..." and expect the same text back in error lines. Works only between
    // SetUpTestSuite and TearDownTestSuite, since folder_ is null outside them.
    static program_result run(const std::vector<std::string>& arguments) {
        return run_program(binary, arguments, folder_->path());
    }
    // Static because GoogleTest makes a new fixture object for each test, while the suite-wide
    // set-up and tear-down run without any object.
    static temporary_folder* folder_;
};

temporary_folder* golden::folder_ = nullptr;

TEST_F(golden, output_error_and_status) {
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
    // broken row and all three results of each.
    for (const golden_case& c : golden_cases) {
        const program_result result = run(c.arguments);
        EXPECT_EQ(result.standard_output, c.out) << c.name;
        EXPECT_EQ(result.standard_error, c.err) << c.name;
        EXPECT_EQ(result.exit_status, c.status) << c.name;
    }
}

// Within one file the walk order is the listing order, so only the level order is fixed here:
// the file operand first, then the top of the samples folder, then the copy one level down.
TEST_F(golden, recursive_walk_searches_each_level_before_the_next) {
    temporary_folder tree;
    // Makes both "top" and "top/sub", giving the walk two levels.
    fs::create_directories(tree / "top/sub");
    // Each copy is named after its place in the tree, so the expected lines show which level was
    // searched when.
    fs::copy_file(samples / "episode01.mkv", tree / "top/sub/deep.mkv");
    fs::copy_file(samples / "episode02.mkv", tree / "top/upper.mkv");
    fs::copy_file(data / "long_times.mkv", tree / "first.mkv");
    // The operands stand in the opposite order to the expected output: "top" comes first on the
    // command line, yet first.mkv is searched before the walk begins.
    const program_result result = run_program(binary, {"-r", "hello", "top", "first.mkv"},
                                              tree.path());
    // The pattern is case-sensitive, so each episode gives a single line: "Hello? Is anyone up
    // here?" in episode01.mkv does not match "hello". Walked files appear by bare file name,
    // without "top/" or "top/sub/".
    EXPECT_EQ(result.standard_output,
              "first.mkv:00:00:01.000:First words: hello.\n"
              "first.mkv:25:00:00.250:A day and an hour later, hello again.\n"
              "upper.mkv:00:00:01.000:He said hello? After ten years, just hello?\n"
              "deep.mkv:00:00:07.000:Say hello to Marguerite for me.\n");
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(result.exit_status, 0);
}

TEST_F(golden, recursive_without_operands_walks_the_working_directory) {
    temporary_folder tree;
    fs::create_directories(tree / "season");
    fs::copy_file(samples / "trailer.webm", tree / "season/trailer.webm");
    // Nothing follows the pattern, so the walk can only start from the working directory, here the
    // temporary tree.
    const program_result result = run_program(binary, {"-r", "-c", "HELLO"}, tree.path());
    // trailer.webm holds "Hello, old friend." and "HELLO? Who's there?"; without -i only the
    // second matches, hence 1. A single total also shows that just one file was searched.
    EXPECT_EQ(result.standard_output, "Found 1 matches.\n");
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(result.exit_status, 0);
}

// --exclude passes over the names it takes, files and folders alike, wherever a walk meets them:
// an AppleDouble file that would fail and a trash folder that would be searched. Operands are
// searched whatever their names.
TEST_F(golden, exclude_passes_over_walked_names_but_not_operands) {
    temporary_folder tree;
    fs::create_directories(tree / "share/.Trash-1000");
    fs::copy_file(data / "long_times.mkv", tree / "share/ep.mkv");
    // The same content as ep.mkv, so a search of the trash folder shows up as an extra line under
    // the name old.mkv.
    fs::copy_file(data / "long_times.mkv", tree / "share/.Trash-1000/old.mkv");
    // The name ends in .mkv, so the default include takes it, but the content is plain text, so a
    // walk that does not exclude it must report an error.
    write_file(tree / "share/._ep.mkv", "resource fork of ep.mkv");
    // A walked path is joined with the system's separator, and quoting doubles a backslash: the
    // literal "\\\\" is two backslash characters. An operand is printed as it was typed, so the
    // last row below keeps "/" on every system.
    const std::string separator = on_windows ? "\\\\" : "/";  // as quoted in an error line
    // Only one subtitle of long_times.mkv contains "day", so each searched copy adds exactly one
    // line.
    const std::string ep = "ep.mkv:25:00:00.250:A day and an hour later, hello again.\n";
    const std::string old = "old.mkv:25:00:00.250:A day and an hour later, hello again.\n";
    const std::string apple_double_failed =
        "\"share" + separator + "._ep.mkv\" - error: Not a matroska file!\n";
    // The output is ep before old because the trash folder lies one level below ep.mkv. In
    // whole_names_only, "._" does not take "._ep.mkv" and "Trash-*" does not take ".Trash-1000"
    // with its leading dot, so the result equals that of no exclusion at all. In the last row
    // ep.mkv is absent because "share" itself is not an operand.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
        int status;
    } cases[] = {
        {"without_exclude", {"-r", "day", "share"}, ep + old, apple_double_failed, 2},
        {"two_values", {"--exclude", "._*", "--exclude", ".Trash-*", "-r", "day", "share"}, ep, "", 0},
        {"alternatives_in_one_value", {"--exclude=._*|.Trash-*", "-r", "day", "share"}, ep, "", 0},
        {"whole_names_only", {"--exclude", "._", "--exclude", "Trash-*", "-r", "day", "share"},
         ep + old, apple_double_failed, 2},
        {"operands_are_never_excluded",
         {"--exclude", "._*|.Trash-*", "-r", "day", "share/._ep.mkv", "share/.Trash-1000"}, old,
         "\"share/._ep.mkv\" - error: Not a matroska file!\n", 2},
    };
    for (const auto& c : cases) {
        const program_result result = run_program(binary, c.arguments, tree.path());
        EXPECT_EQ(result.standard_output, c.out) << c.name;
        EXPECT_EQ(result.standard_error, c.err) << c.name;
        EXPECT_EQ(result.exit_status, c.status) << c.name;
    }
}

// A walk goes as deep as the tree, past the longest path the system takes in one call (PATH_MAX,
// MAX_PATH), and names what it finds there as anywhere else.
TEST_F(golden, recursive_walk_goes_deeper_than_the_longest_path) {
    temporary_folder tree;
    // Each level adds "nested" and a separator, 7 characters: 50 levels make 350, above the 260 of
    // MAX_PATH, and 700 levels make 4,900, above the 4,096 that PATH_MAX is on Linux. Renaming the
    // folder to something shorter changes these sums.
    const std::size_t depth = on_windows ? 50 : 700;  // 350 and 4,900 characters
    // Binary mode keeps Windows from translating line ends or stopping at a control byte, either
    // of which would damage the copy.
    std::ifstream source(data / "long_times.mkv", std::ios::binary);
    // The empty braces are the end-of-stream iterator, so the whole file is read. A file that did
    // not open gives an empty string, and the output check below then fails.
    const std::string content{std::istreambuf_iterator<char>(source), {}};
    // The file is written from memory by the helper, because its full path is too long for one
    // ordinary copy_file call.
    testing::make_deep_folders(tree / "top", "nested", depth, "deep.mkv", content);
    const program_result result = run_program(binary, {"-r", "day", "top"}, tree.path());
    // Takes the same folder name, depth and file name as the creation above. It runs before the
    // checks and before tree is destroyed, so the deep chain is gone whatever the checks find.
    testing::remove_deep_folders(tree / "top", "nested", depth, "deep.mkv");
    EXPECT_EQ(result.standard_output, "deep.mkv:25:00:00.250:A day and an hour later, hello again.\n");
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(result.exit_status, 0);
}

// A name may hold any byte but the separator: a walk finds a file whose name holds a line feed.
TEST_F(golden, recursive_walk_finds_names_with_line_breaks) {
    // GTEST_SKIP returns from the test at once, so no such file name is ever tried on Windows.
    if (on_windows) GTEST_SKIP() << "Windows names hold no control characters";
    temporary_folder tree;
    fs::create_directories(tree / "season");
    // The \n is a real line feed inside the name, not a backslash and a letter.
    fs::copy_file(data / "long_times.mkv", tree / "season/two\nlines.mkv");
    // The first run relies on the default include, the second on a given one, whose "*" has to
    // match across the line feed. With -c the name stays out of the output, so the expected text
    // is the same for both.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-r", "-c", "day", "season"},
          std::vector<std::string>{"-r", "-c", "--include", "*.mkv", "day", "season"}}) {
        const program_result result = run_program(binary, arguments, tree.path());
        // Element 2 is "day" in the first run and "--include" in the second, which is enough to
        // tell them apart in a failure message.
        EXPECT_EQ(result.standard_output, "Found 1 matches.\n") << arguments[2];
        EXPECT_EQ(result.standard_error, "");
        EXPECT_EQ(result.exit_status, 0);
    }
}

// Without --include, .mkv, .mks and .webm are walked in any letter case; a value given keeps its
// letter case, even the default's own text.
TEST_F(golden, recursive_default_include_ignores_letter_case) {
    temporary_folder tree;
    fs::create_directories(tree / "season");
    fs::copy_file(data / "long_times.mkv", tree / "season/EP01.MKV");
    fs::copy_file(data / "mkvmerge_webvtt.mkv", tree / "season/ep01.en.mks");
    // Real Matroska content under another extension: only its name keeps it out. If the walk took
    // it, two more lines would appear.
    fs::copy_file(data / "long_times.mkv", tree / "season/notes.txt");
    // Checks standard error and exit status itself, so the callers compare only the lines.
    const auto sorted_output = [&](const std::vector<std::string>& arguments) {
        const program_result result = run_program(binary, arguments, tree.path());
        EXPECT_EQ(result.standard_error, "");
        EXPECT_EQ(result.exit_status, 0);
        // One level: the order inside it is the system's listing order.
        std::vector<std::string> lines;
        std::istringstream in(result.standard_output);
        // getline drops the line feed, which is why the expected lines below end without one.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // Sorting compares bytes, and capitals come before small letters, so the lines of
        // "EP01.MKV" stand before those of "ep01.en.mks".
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    EXPECT_EQ(sorted_output({"-r", "-i", "hello", "season"}),
              (std::vector<std::string>{
                  "EP01.MKV:00:00:01.000:First words: hello.",
                  "EP01.MKV:25:00:00.250:A day and an hour later, hello again.",
                  "ep01.en.mks:02:03:04.005:Hello from the night shift."}));
    // The same three extensions given explicitly no longer take "EP01.MKV", because "*.mkv" is
    // compared with its letter case; "ep01.en.mks" still fits "*.mks".
    EXPECT_EQ(sorted_output({"--include", "*.mkv|*.mks|*.webm", "-r", "-i", "hello", "season"}),
              (std::vector<std::string>{"ep01.en.mks:02:03:04.005:Hello from the night shift."}));
}

// A block naming no track: what came before it is printed, then the error line; the run goes on.
TEST_F(golden, block_naming_no_track_gives_partial_output_then_the_error) {
    temporary_folder folder;
    // The only declared track is number 1, so the block for track 9 is the faulty one. Times are
    // the cluster's 61,000 ms plus the block's offset: 61,000 + 0 gives 00:01:01.000. "hello two"
    // at offset 900 would match as well, so its absence from the output shows that the search
    // ended at the fault.
    write_file(folder / "stray.mkv", small_matroska({{1, "S_TEXT/UTF8"}}, 61'000,
                                                    {{1, 0, "hello one"},
                                                     {9, 500, "hello stray"},
                                                     {1, 900, "hello two"}}));
    const program_result printed = run_program(binary, {"hello", "stray.mkv"}, folder.path());
    EXPECT_EQ(printed.standard_output, "00:01:01.000:hello one\n");
    EXPECT_EQ(printed.standard_error, "Error: Tried to construct frame with invalid track\n");
    EXPECT_EQ(printed.exit_status, 2);

    // Naming the file twice shows that the run continues after the first failure. Each total keeps
    // the one match found before the fault, and with several files the error line carries the
    // quoted file name in place of "Error:".
    const program_result counted =
        run_program(binary, {"-c", "hello", "stray.mkv", "stray.mkv"}, folder.path());
    EXPECT_EQ(counted.standard_output, "Found 1 matches.\nFound 1 matches.\n");
    EXPECT_EQ(counted.standard_error,
              "\"stray.mkv\" - error: Tried to construct frame with invalid track\n"
              "\"stray.mkv\" - error: Tried to construct frame with invalid track\n");
}

// Names and patterns outside ASCII arrive whole, in UTF-8 like the subtitles, on every system
// (on Windows the command line's wide words, not the code page's narrow ones): the file opens,
// its name prints as written, --include compares it, and the pattern matches the text.
TEST_F(golden, names_and_patterns_outside_ascii) {
    temporary_folder tree;
    // Used both to create the file and in the expected output, so it must hold UTF-8 bytes: the
    // narrow literal encoding of the build has to be UTF-8.
    const std::string name = "na\u00efve-\u65e5\u672c.mkv";
    fs::create_directories(tree / "d");
    // Going through u8string tells the path that the bytes are UTF-8. Built from a plain
    // std::string, the name would be read in the narrow code page on Windows and the file would
    // get a different name.
    fs::copy_file(data / "mkvmerge_all_text.mkv", tree / "d" / fs::path(std::u8string(name.begin(), name.end())));
    // Holds the same subtitles as the other copy, so only --include keeps it out; if the pattern
    // were compared wrongly, a line starting with "plain.mkv" would show it.
    fs::copy_file(data / "mkvmerge_all_text.mkv", tree / "d" / "plain.mkv");
    const program_result result = run_program(
        binary, {"-r", "--include", "*\u65e5\u672c.mkv", "caf\u00e9", "d"}, tree.path());
    EXPECT_EQ(result.standard_output,
              name + ":00:00:02.500:- Who's asking? - A friend from the caf\u00e9, d\u00e9j\u00e0 vu.\n");
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(result.exit_status, 0);
}

// The zlib-compressed fixture and its uncompressed twin hold the same subtitles: every way of
// searching them gives the same output.
TEST_F(golden, compressed_tracks_give_what_their_uncompressed_twin_gives) {
    // Options and pattern only; the loop appends the file name last, so each set must be complete
    // without it.
    const std::vector<std::vector<std::string>> argument_sets = {
        {""},
        {"-c", "-i", "hello"},
        {"--invert-match", "hello"},
        {"-e", "caf. |^Upper|[0-9]+"},
    };
    for (const auto& arguments : argument_sets) {
        std::vector<std::string> compressed = arguments, plain = arguments;
        // Each run gets a single file, and then no file name is printed. That is what lets the two
        // outputs be compared directly although the files are named differently.
        compressed.push_back("mkvmerge_zlib_text.mkv");
        plain.push_back("mkvmerge_plain_text.mkv");
        const program_result from_compressed = run(compressed);
        const program_result from_plain = run(plain);
        // Without this check, two empty outputs would be equal and the comparison below would
        // prove nothing.
        EXPECT_NE(from_plain.standard_output, "") << arguments.front();
        EXPECT_EQ(from_compressed.standard_output, from_plain.standard_output) << arguments.front();
        EXPECT_EQ(from_compressed.standard_error, "") << arguments.front();
        EXPECT_EQ(from_compressed.exit_status, 0) << arguments.front();
    }
}

// media3's file stores its ContentEncoding with every field left out: zlib on every frame.
TEST_F(golden, zlib_track_with_all_defaults_from_another_muxer) {
    // Read from its own folder, not from the shared copy. The program runs inside the shared
    // folder, so this path has to be absolute to be found.
    const fs::path file = wild / "media3__sample_with_zlib_ass_subtitles.mkv";
    const program_result result = run({"", file.string()});
    EXPECT_EQ(result.standard_output, "00:00:00.000:This is the first subtitle.\n");
    EXPECT_EQ(result.standard_error, "");
}

// A frame that does not inflate ends its file's search like any damage: what came before it is
// printed, then the error line; the run goes on with the next file.
TEST_F(golden, frame_that_cannot_be_inflated_gives_partial_output_then_the_error) {
    namespace mb = matroska_builder;
    temporary_folder folder;
    // All three blocks belong to the one track that is declared compressed, but the middle one
    // holds plain text. The first inflates and is printed at 61,000 + 0 ms, 00:01:01.000; the
    // third is well formed, yet is not reached once the second has failed.
    const ebml_writer::bytes cluster =
        mb::cluster(61'000, mb::simple_block(1, 0, 0x80, ebml_writer::zlib_stream("hello one")),
                    mb::simple_block(1, 500, 0x80, mb::text("hello, stored as it is")),
                    mb::simple_block(1, 900, 0x80, ebml_writer::zlib_stream("hello two")));
    // The content encodings make the reader inflate every frame of this track. Without them the
    // plain frame would be an ordinary subtitle and nothing would fail.
    const ebml_writer::bytes zlib_srt =
        mb::track_entry(1, "S_TEXT/UTF8", 0x11, mb::content_encodings(mb::encoding_fields{}));
    testing::write_file(folder / "corrupt.mkv",
                        mb::file_of(mb::segment_info(),
                                    ebml_writer::element_of(matroska::tracks_id, zlib_srt), cluster));
    // The words in brackets are zlib's own. A zlib stream starts with two bytes that, read as one
    // big-endian number, must be divisible by 31. The plain frame starts with "he", 0x68 0x65,
    // which is 26,725 and leaves a remainder of 3, so inflating fails at the header.
    const std::string message =
        "Failed to decompress subtitle frame: corrupt zlib stream (incorrect header check)";

    // With one file the line starts with "Error: "; the run with two files below puts the quoted
    // name there, around the same message.
    const program_result printed = run_program(binary, {"hello", "corrupt.mkv"}, folder.path());
    EXPECT_EQ(printed.standard_output, "00:01:01.000:hello one\n");
    EXPECT_EQ(printed.standard_error, "Error: " + message + "\n");
    EXPECT_EQ(printed.exit_status, 2);

    fs::copy_file(data / "long_times.mkv", folder / "after.mkv");
    // The damaged file comes first, so the total of after.mkv proves that the run went on. The
    // totals are 1, the match before the damage, and 2, both "hello" subtitles of long_times.mkv.
    const program_result counted =
        run_program(binary, {"-c", "hello", "corrupt.mkv", "after.mkv"}, folder.path());
    EXPECT_EQ(counted.standard_output, "Found 1 matches.\nFound 2 matches.\n");
    EXPECT_EQ(counted.standard_error, "\"corrupt.mkv\" - error: " + message + "\n");
}

// A failed status query is reported and the run goes on; it ends with status 2.
TEST_F(golden, walk_failure_is_reported_and_the_run_goes_on) {
    if (on_windows) GTEST_SKIP() << testing::no_links_reason;
    temporary_folder tree;
    fs::copy_file(data / "long_times.mkv", tree / "first.mkv");
    fs::create_directories(tree / "d");
    // The target is resolved relative to the link's own folder, so the link points at itself and a
    // status query that follows it can only fail with the system's link loop error.
    fs::create_symlink("loop.mkv", tree / "d/loop.mkv");
    // Despite its name this file is searched: its line is part of the expected output.
    fs::copy_file(data / "long_times.mkv", tree / "never.mkv");
    // The pattern contains a space and is passed as one argument, with no shell to split it.
    const program_result result =
        run_program(binary, {"-r", "day and", "first.mkv", "d", "never.mkv"}, tree.path());
    EXPECT_EQ(result.standard_output,
              "first.mkv:25:00:00.250:A day and an hour later, hello again.\n"
              "never.mkv:25:00:00.250:A day and an hour later, hello again.\n");
    // A failure of the walk has another form than a file that cannot be read: the program's name,
    // the filesystem error and the path in square brackets. The path is built with fs::path, so it
    // has the system's separator.
    EXPECT_EQ(result.standard_error,
              "cuesift: filesystem error: status: " + system_text(expected_errors.link_loop) + " [" +
                  (fs::path("d") / "loop.mkv").string() + "]\n");
    EXPECT_EQ(result.exit_status, 2);
}

TEST_F(golden, terminal_gets_colours) {
    if (on_windows) GTEST_SKIP() << "the console is checked by scripts/test_windows.sh";
    const program_result named = run_on_terminal(
        binary, {"-i", "HELLO", "samples/episode01.mkv", "samples/trailer.webm"}, folder_->path());
    // Colours are terminal codes: 35 magenta for the name, 34 blue for the colons, 32 green for
    // the time, 31 red for the match and 0 to reset. The match keeps the spelling stored in the
    // subtitle, "Hello" or "hello", although the pattern was "HELLO".
    EXPECT_EQ(named.standard_output,
              "\x1b[35mepisode01.mkv\x1b[34m:\x1b[32m00:00:01.000\x1b[34m:\x1b[0m"
              "\x1b[31mHello\x1b[0m? Is anyone up here?\n"
              "\x1b[35mepisode01.mkv\x1b[34m:\x1b[32m00:00:07.000\x1b[34m:\x1b[0m"
              "Say \x1b[31mhello\x1b[0m to Marguerite for me.\n"
              "\x1b[35mtrailer.webm\x1b[34m:\x1b[32m00:00:03.000\x1b[34m:\x1b[0m"
              "\x1b[31mHello\x1b[0m, old friend.\n"
              "\x1b[35mtrailer.webm\x1b[34m:\x1b[32m00:00:07.500\x1b[34m:\x1b[0m"
              "\x1b[31mHELLO\x1b[0m? Who's there?\n");
    EXPECT_EQ(named.exit_status, 0);

    const program_result inverted =
        run_on_terminal(binary, {"--invert-match", "hello", "long_times.mkv"}, folder_->path());
    // An inverted line has no match to colour, so the red code and the reset stand next to each
    // other with nothing between them, ahead of the whole text. They are part of the exact output.
    EXPECT_EQ(inverted.standard_output,
              "\x1b[32m01:02:03.004\x1b[34m:\x1b[0m\x1b[31m\x1b[0m"
              "One hour, two minutes, three seconds, four milliseconds.\n"
              "\x1b[32m100:00:00.000\x1b[34m:\x1b[0m\x1b[31m\x1b[0mHour one hundred.\n");

    // Totals are never coloured.
    EXPECT_EQ(
        run_on_terminal(binary, {"-c", "hello", "long_times.mkv"}, folder_->path()).standard_output,
        "Found 2 matches.\n");
}

// A subtitle and a file name show a terminal their control bytes instead of sending them (a title
// change, a screen clear); the colours stay. Into a pipe every byte goes as stored.
TEST(terminal_output, shows_control_bytes_instead_of_sending_them) {
    if (on_windows) GTEST_SKIP() << "no control bytes in Windows file names; the console is checked by scripts/test_windows.sh";
    const temporary_folder folder;
    // Holds an escape byte and a bell, the start and end of a sequence that sets a terminal's
    // title. A hex escape in C++ runs on through any further hex digits; "]" and "." are none, so
    // both end where they should.
    const std::string name = "t\x1b]0;x\x07.mkv";
    // Carries a screen-clearing sequence, a delete byte and a tab. The tab is there as the
    // exception: the terminal output below keeps it as it is.
    const std::string subtitle = "hello\x1b[2J there\x7f\tend";
    write_file(folder.path() / name, small_matroska({{1, "S_TEXT/UTF8"}}, 0, {{1, 0, subtitle}}));
    write_file(folder.path() / "plain.mkv", small_matroska({{1, "S_TEXT/UTF8"}}, 0, {{1, 0, subtitle}}));
    const std::vector<std::string> arguments = {"hello", name, "plain.mkv"};

    // Control bytes appear in caret notation, a caret and the byte with bit 0x40 flipped: 0x1b
    // becomes "^[" (0x5b), 0x07 becomes "^G" (0x47) and 0x7f becomes "^?" (0x3f). The program's
    // own colour codes still go out as real escape bytes.
    EXPECT_EQ(run_on_terminal(binary, arguments, folder.path()).standard_output,
              "\x1b[35mt^[]0;x^G.mkv\x1b[34m:\x1b[32m00:00:00.000\x1b[34m:\x1b[0m"
              "\x1b[31mhello\x1b[0m^[[2J there^?\tend\n"
              "\x1b[35mplain.mkv\x1b[34m:\x1b[32m00:00:00.000\x1b[34m:\x1b[0m"
              "\x1b[31mhello\x1b[0m^[[2J there^?\tend\n");
    // With -l only the name is printed, so the name must be converted on this path as well.
    EXPECT_EQ(run_on_terminal(binary, {"-l", "hello", name}, folder.path()).standard_output,
              "\x1b[35mt^[]0;x^G.mkv\x1b[0m\n");
    const std::string tracks =
        run_on_terminal(binary, {"--list-tracks", name, "plain.mkv"}, folder.path()).standard_output;
    // The stored name must not occur anywhere in the listing, not just at its start.
    EXPECT_EQ(tracks.find(name), std::string::npos) << tracks;
    // rfind with position 0 can only match at the very beginning, so this tests that the listing
    // starts with the converted, coloured name and leaves the rest of it open.
    EXPECT_EQ(tracks.rfind("\x1b[35mt^[]0;x^G.mkv\x1b[34m:", 0), 0u) << tracks;
    // run_program does not give the program a terminal, so the same arguments yield the name and
    // the subtitle unchanged and without colours.
    EXPECT_EQ(run_program(binary, arguments, folder.path()).standard_output,
              name + ":00:00:00.000:" + subtitle + "\nplain.mkv:00:00:00.000:" + subtitle + "\n");
}

// On a terminal each line leaves at once, so an error line stands before the failed file's
// total, and both streams keep the order of the search.
TEST_F(golden, terminal_sees_error_lines_in_search_order) {
    if (on_windows) GTEST_SKIP() << "the console is checked by scripts/test_windows.sh";
    // The failing files stand between two good ones, so both a late error line and an early total
    // would change the expected text.
    const program_result result =
        run_on_terminal(binary,
                        {"-c", "hello", "long_times.mkv", "samples/README.md", "missing.mkv",
                         "long_times.mkv"},
                        folder_->path());
    // The terminal carries both streams, so the error lines are found in standard_output here.
    // Each error stands directly before the "Found 0 matches." of its own file.
    EXPECT_EQ(result.standard_output,
              "Found 2 matches.\n"
              "\"samples/README.md\" - error: Not a matroska file!\n"
              "Found 0 matches.\n"
              "\"missing.mkv\" - error: " + system_text(expected_errors.no_such_file) + "\n"
              "Found 0 matches.\n"
              "Found 2 matches.\n");
}

}  // namespace
}  // namespace cuesift
