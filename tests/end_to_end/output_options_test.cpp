// The options beside the plain listing, run end to end: track and language choice, context, file
// lists, full paths, colours and JSON Lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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
using nlohmann::json;
using testing::expected_errors;
using testing::json_lines;
using testing::on_windows;
using testing::program_result;
using testing::run_program;
using testing::system_text;
using testing::temporary_folder;

using testing::binary;
using testing::data;

// A subtitle TrackEntry with the language elements and name given.
ebml_writer::bytes track_entry(std::uint64_t number, std::string_view codec_id,
                               std::optional<std::string_view> language,
                               std::optional<std::string_view> language_bcp47,
                               std::optional<std::string_view> name) {
    using namespace ebml_writer;
    using namespace matroska;
    // The number doubles as the TrackUID, so giving each track its own number keeps the UIDs
    // distinct too. The type is 0x11 for whatever codec is passed: in tagged_file, track 5 differs
    // from the others by its codec ID "V_VP8", not by its type.
    bytes children = cat(uint_element(track_number_id, number), uint_element(track_uid_id, number),
                         uint_element(track_type_id, 0x11), string_element(codec_id_id, codec_id));
    // An absent optional writes no element at all, which is not the same as an element with an
    // empty string. Tracks 3 and 4 of tagged_file depend on this: one has LanguageBCP47 without
    // Language, the other has neither.
    if (language) children = cat(children, string_element(language_id, *language));
    if (language_bcp47) children = cat(children, string_element(language_bcp47_id, *language_bcp47));
    if (name) children = cat(children, string_element(name_id, *name));
    return ebml_writer::element_of(track_entry_id, children);
}

// Copies the bytes as they are, with no check or change of encoding. The Latin-1 subtitle of track
// 3 reaches the file as written because of this.
ebml_writer::bytes text(std::string_view s) { return ebml_writer::bytes(s.begin(), s.end()); }

// A BlockGroup holding a Block of one frame and a BlockDuration, in milliseconds.
ebml_writer::bytes timed_block(std::uint8_t track, std::int16_t timecode, std::uint64_t duration,
                               std::string_view payload) {
    using namespace ebml_writer;
    // The Block header stores its timecode as two bytes, high byte first. Going through the
    // unsigned type first keeps the shift on a value from 0 to 65535, so a negative timecode would
    // give its two's complement bytes.
    const auto tc = static_cast<std::uint16_t>(timecode);
    // The Block's payload starts with the track number as a one-byte EBML integer, whose marker
    // bit is 0x80, so the track must stay below 128. Two timecode bytes and a flags byte of 0x00
    // (no lacing) follow. Track 1 at 1000 gives 81 03 E8 00 and then the text.
    return element_of(matroska::block_group_id,
                   element_of(matroska::block_id,
                           cat(raw({0x80 | track, tc >> 8, tc & 0xFF, 0x00}), text(payload))),
                   uint_element(matroska::block_duration_id, duration));
}

// Unlike timed_block, this form has no place for a duration. The subtitles written with it are the
// ones whose end is null in the JSON output. The 0x80 passed on is the flags byte, the keyframe
// bit of a SimpleBlock.
ebml_writer::bytes block(std::uint8_t track, std::int16_t timecode, std::string_view payload) {
    return matroska_builder::simple_block(track, timecode, 0x80, text(payload));
}

// Five tracks in millisecond ticks: 1 English by its ISO 639-2 code, 2 Brazilian Portuguese by
// both elements, 3 French by LanguageBCP47 alone with a Latin-1 text, 4 without a language, and
// a video track 5. Track 1 runs on alone after the others, for context.
ebml_writer::bytes tagged_file() {
    using namespace ebml_writer;
    using namespace matroska;
    // The language pairs are chosen to differ: track 2 has "por" beside "pt-BR", so a test can
    // tell which element was used, while track 4 leaves the reader to fall back on Matroska's
    // default, "eng". The name of track 2 is UTF-8 spelt in escapes, each ended by a character
    // that is not a hex digit.
    const bytes tracks = element_of(
        tracks_id, track_entry(1, "S_TEXT/UTF8", "eng", std::nullopt, "English"),
        track_entry(2, "S_TEXT/UTF8", "por", "pt-BR", "Portugu\xc3\xaas"),
        track_entry(3, "S_TEXT/UTF8", std::nullopt, "fr", std::nullopt),
        track_entry(4, "S_TEXT/UTF8", std::nullopt, std::nullopt, std::nullopt),
        track_entry(5, "V_VP8", std::nullopt, std::nullopt, std::nullopt));
    // With a cluster timestamp of 0, the block timecodes are the times seen in the output: 1100
    // becomes 00:00:01.100. They are signed 16-bit values, so none may pass 32767. Seven texts
    // contain "hello", but one belongs to the video track, so a search without options finds six.
    // Adding or moving a block changes the expected listings, context groups and JSON counts
    // below.
    const bytes cluster = element_of(
        cluster_id, uint_element(timestamp_id, 0), timed_block(1, 1000, 900, "hello first"),
        block(2, 1100, "Ol\xc3\xa1, hello"), timed_block(3, 1200, 500, "Bonjour \xe9t\xe9 hello"),
        block(4, 1300, "hello without language"), block(5, 1400, "hello video"),
        block(1, 2000, "quiet two"), block(1, 3000, "quiet three"), block(1, 4000, "quiet four"),
        timed_block(1, 5000, 1000, "hello fifth"), block(1, 6000, "hello last"));
    return matroska_builder::file_of(matroska_builder::segment_info(), tracks, cluster);
}

// Runs in a folder of its own: the fixture, real files and a few copies under other names.
class output_options : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the tests share one folder
    // and must leave these fixtures unchanged. The expected texts in the tables below depend on
    // the file names and contents made here.
    static void SetUpTestSuite() {
        // Owned through a raw pointer because the folder has to outlive the individual test
        // objects; TearDownTestSuite deletes it.
        folder_ = new temporary_folder;
        testing::write_file(*folder_ / "tagged.mkv", tagged_file());
        // Its second match names a track that does not exist.
        testing::write_file(*folder_ / "stray.mkv",
                            matroska_builder::small_matroska({{1, "S_TEXT/UTF8"}}, 0,
                                                    {{1, 0, "hello one"}, {9, 1, "hello stray"}}));
        // Copying these into the folder lets the tests name them by short relative paths, so the
        // expected output does not depend on where the test data lies.
        for (const char* name : {"long_times.mkv", "mkvmerge_all_text.mkv", "ffmpeg_srt.mkv"}) {
            fs::copy_file(data / name, *folder_ / name);
        }
        // Three bytes of junk before the Info: passed over with a warning.
        namespace mb = matroska_builder;
        // json_with_options expects a warning that gives both the length of this junk, 3, and its
        // offset, 21. Changing the junk or whatever file_of puts before it changes that text.
        testing::write_file(*folder_ / "junk.mkv",
                            mb::file_of(ebml_writer::raw({0, 0, 0}), mb::segment_info(),
                                        mb::srt_tracks(), mb::cluster(0, mb::subtitle("hello junk"))));
        // The folder holds a single file, so walking it gives one predictable path, which is also
        // what walked_long spells.
        fs::create_directory(*folder_ / "sub");
        fs::copy_file(data / "long_times.mkv", *folder_ / "sub/long.mkv");
        // A link to itself: its status cannot be queried, a failure of the walk.
        fs::create_directory(*folder_ / "looped");
        // A readable file beside the broken link shows that the walk's failure does not stop the
        // search: its two matches are still expected, together with status 2.
        fs::copy_file(data / "long_times.mkv", *folder_ / "looped/long.mkv");
        // Neither has a Windows form: no symbolic links there, and every name is Unicode text.
        if (!on_windows) {
            // The link's target is relative to the folder the link is in, so "self.mkv" leads back
            // to the link itself. Resolving it fails with ELOOP, the error whose text
            // json_with_options expects.
            fs::create_symlink("self.mkv", *folder_ / "looped/self.mkv");
            // A lone byte 0xE9 followed by a dot is not valid UTF-8. This gives the JSON tests a
            // path that cannot be written as text.
            fs::copy_file(data / "long_times.mkv", *folder_ / "caf\xe9.mkv");
        }
    }
    static void TearDownTestSuite() {
        // Clearing the pointer after the delete leaves nothing dangling if the suite is set up
        // again in the same process, as happens with --gtest_repeat.
        delete folder_;
        folder_ = nullptr;
    }
    static program_result run(const std::vector<std::string>& arguments) {
        // The fixture folder is passed as the working directory, so arguments such as "tagged.mkv"
        // or "sub/long.mkv" resolve inside it.
        return run_program(binary, arguments, folder_->path());
    }
    static program_result run_on_terminal(const std::vector<std::string>& arguments) {
        // The program started here is env(1), not the one under test. The arguments must first
        // give env's own options and variables, and then the path of the program and its words.
        return testing::run_on_terminal("/usr/bin/env", arguments, folder_->path());
    }
    static temporary_folder* folder_;
};

// The static member needs this one definition outside the class. It stays null until
// SetUpTestSuite runs, so run and run_on_terminal may be called only from tests of this fixture.
temporary_folder* output_options::folder_ = nullptr;

// A row that leaves out the last two fields expects an empty standard error and status 0. That
// includes searches that find nothing: "other_region" expects no output and still status 0,
// whereas with -q a search without a match expects 1.
struct option_case {
    const char* name;
    std::vector<std::string> arguments;
    std::string out;
    std::string err = "";
    int status = 0;
};

// These are the matches of tracks 1 and 4, in order of time. Track 4 is here because a track
// without a language counts as English. The strings from here on are joined into option_cases
// while it is initialised, and that runs in order of definition, so they must stay above the
// table.
const std::string english =
    "00:00:01.000:hello first\n"
    "00:00:01.300:hello without language\n"
    "00:00:05.000:hello fifth\n"
    "00:00:06.000:hello last\n";
// Track 2 alone. Several rows reach it by different spellings: its number, "por", "pt" and
// "pt-br".
const std::string portuguese = "00:00:01.100:Ol\xc3\xa1, hello\n";
// The two 0xE9 bytes are expected just as they are stored: the plain listing passes Latin-1 text
// through without converting it. The JSON output has to write the same text in base64.
const std::string french = "00:00:01.200:Bonjour \xe9t\xe9 hello\n";
// The two subtitles of long_times.mkv that contain "hello". The second shows that hours run on
// past 24 instead of wrapping into days.
const std::string long_times =
    "00:00:01.000:First words: hello.\n"
    "25:00:00.250:A day and an hour later, hello again.\n";
// The file found by walking "sub", with the system's separator.
const std::string walked_long = (fs::path("sub") / "long.mkv").string();
// The wording of this error belongs to the system, so it comes from the platform helper instead of
// being written out in the rows.
const std::string no_such_file = system_text(expected_errors.no_such_file);

// In the context rows, track 1 has subtitles at seconds 1 to 6, and "hello" is in 1, 5 and 6. With
// -C 1 the matches cover 1 to 2 and 4 to 6; second 3 is left out, which gives the "--" between the
// groups. A colon after the time marks a match and a dash marks context. With -m 2 and -A 1, the
// matches taken are 1 and 5, so the subtitle at second 6 is printed as context, with a dash,
// although it contains "hello".
const option_case option_cases[] = {
    // --track and --language
    {"track_by_number", {"--track", "2", "hello", "tagged.mkv"}, portuguese},
    {"tracks_by_two_numbers",
     {"--track", "2", "--track", "4", "hello", "tagged.mkv"},
     portuguese + "00:00:01.300:hello without language\n"},
    {"video_track_is_never_searched", {"--track", "5", "hello", "tagged.mkv"}, ""},
    {"two_letters_find_iso_639_2_and_no_language", {"--language", "en", "hello", "tagged.mkv"}, english},
    {"three_letters_alike", {"--language", "ENG", "hello", "tagged.mkv"}, english},
    {"iso_639_2_finds_bcp47", {"--language", "por", "hello", "tagged.mkv"}, portuguese},
    {"language_finds_its_regions", {"--language", "pt", "hello", "tagged.mkv"}, portuguese},
    {"region_as_stored", {"--language", "pt-br", "hello", "tagged.mkv"}, portuguese},
    {"other_region", {"--language", "pt-PT", "hello", "tagged.mkv"}, ""},
    {"bibliographic_code_finds_bcp47", {"--language", "fre", "hello", "tagged.mkv"}, french},
    {"several_languages", {"--language", "fra", "--language", "pt", "hello", "tagged.mkv"},
     portuguese + french},
    {"language_and_track_both_apply",
     {"--language", "en", "--track", "4", "--track", "2", "hello", "tagged.mkv"},
     "00:00:01.300:hello without language\n"},
    {"mkvmerge_bcp47_tracks", {"--language", "eng", "-c", "-i", "hello", "mkvmerge_all_text.mkv"},
     "Found 5 matches.\n"},
    {"ffmpeg_iso_639_2_tracks", {"--language", "en", "-c", "-i", "hello", "ffmpeg_srt.mkv"},
     "Found 4 matches.\n"},
    {"ffmpeg_tracks_are_not_french", {"--language", "fr", "-c", "-i", "hello", "ffmpeg_srt.mkv"},
     "Found 0 matches.\n"},

    // -A, -B, -C on track 1: its first and last subtitles match, and so does one in between.
    {"context_around",
     {"--track", "1", "-C", "1", "hello", "tagged.mkv"},
     "00:00:01.000:hello first\n00:00:02.000-quiet two\n--\n00:00:04.000-quiet four\n"
     "00:00:05.000:hello fifth\n00:00:06.000:hello last\n"},
    {"context_after",
     {"--track", "1", "-A", "1", "hello", "tagged.mkv"},
     "00:00:01.000:hello first\n00:00:02.000-quiet two\n--\n00:00:05.000:hello fifth\n"
     "00:00:06.000:hello last\n"},
    {"context_before",
     {"--track", "1", "-B", "2", "hello", "tagged.mkv"},
     "00:00:01.000:hello first\n--\n00:00:03.000-quiet three\n00:00:04.000-quiet four\n"
     "00:00:05.000:hello fifth\n00:00:06.000:hello last\n"},
    {"after_and_before_beat_around",
     {"--track", "1", "-C", "3", "-A", "0", "-B", "1", "hello", "tagged.mkv"},
     "00:00:01.000:hello first\n--\n00:00:04.000-quiet four\n00:00:05.000:hello fifth\n"
     "00:00:06.000:hello last\n"},
    {"context_of_none_still_breaks_groups",
     {"--track", "1", "-C", "0", "hello", "tagged.mkv"},
     "00:00:01.000:hello first\n--\n00:00:05.000:hello fifth\n00:00:06.000:hello last\n"},
    {"context_with_names_breaks_between_files",
     {"-A", "1", "hello", "long_times.mkv", "sub/long.mkv"},
     "long_times.mkv:00:00:01.000:First words: hello.\n"
     "long_times.mkv-01:02:03.004-One hour, two minutes, three seconds, four milliseconds.\n"
     "long_times.mkv:25:00:00.250:A day and an hour later, hello again.\n"
     "long_times.mkv-100:00:00.000-Hour one hundred.\n"
     "--\n"
     "long.mkv:00:00:01.000:First words: hello.\n"
     "long.mkv-01:02:03.004-One hour, two minutes, three seconds, four milliseconds.\n"
     "long.mkv:25:00:00.250:A day and an hour later, hello again.\n"
     "long.mkv-100:00:00.000-Hour one hundred.\n"},
    {"counts_take_no_context", {"-C", "2", "-c", "hello", "long_times.mkv"}, "Found 2 matches.\n"},

    // -l
    {"files_with_matches",
     {"-l", "hello", "tagged.mkv", "sub/long.mkv", "missing.mkv", "ffmpeg_srt.mkv"},
     "tagged.mkv\nsub/long.mkv\nffmpeg_srt.mkv\n",
     "\"missing.mkv\" - error: " + no_such_file + "\n", 2},
    {"files_with_matches_only", {"--files-with-matches", "quiet", "tagged.mkv", "sub/long.mkv"},
     "tagged.mkv\n"},
    {"files_with_matches_walked", {"-l", "-r", "hello", "sub"}, walked_long + "\n"},
    {"files_with_matches_of_one_file", {"-l", "hello", "./tagged.mkv"}, "./tagged.mkv\n"},
    // The search stops at the first match, before the block that would fail it.
    {"files_with_matches_stops_at_the_first", {"-l", "hello", "stray.mkv"}, "stray.mkv\n"},
    {"without_it_the_file_fails", {"hello", "stray.mkv"}, "00:00:00.000:hello one\n",
     "Error: Tried to construct frame with invalid track\n", 2},

    // -q: nothing written, the run ends at its first match, and the status says what happened.
    {"quiet_after_a_match", {"-q", "hello", "long_times.mkv"}, ""},
    {"quiet_stops_at_the_first_match", {"-q", "hello", "long_times.mkv", "missing.mkv"}, ""},
    {"quiet_without_a_match", {"--quiet", "no such words", "long_times.mkv"}, "", "", 1},
    {"quiet_error_without_a_match", {"-q", "no such words", "missing.mkv", "long_times.mkv"}, "",
     "\"missing.mkv\" - error: " + no_such_file + "\n", 2},
    {"quiet_match_outweighs_an_error", {"-q", "hello", "missing.mkv", "long_times.mkv"}, "",
     "\"missing.mkv\" - error: " + no_such_file + "\n"},
    {"quiet_beats_the_output_forms", {"-q", "-c", "--json", "-A", "1", "hello", "long_times.mkv"}, ""},

    // -m: per file; later matches are context, as after grep's last match.
    {"max_count", {"-m", "1", "hello", "long_times.mkv"}, "00:00:01.000:First words: hello.\n"},
    {"max_count_per_file", {"--max-count", "1", "hello", "long_times.mkv", "sub/long.mkv"},
     "long_times.mkv:00:00:01.000:First words: hello.\nlong.mkv:00:00:01.000:First words: hello.\n"},
    {"max_count_counted", {"-m", "1", "-c", "hello", "long_times.mkv"}, "Found 1 matches.\n"},
    {"max_count_of_none", {"-m", "0", "hello", "long_times.mkv"}, ""},
    {"max_count_more_than_found", {"-m", "18446744073709551615", "hello", "long_times.mkv"}, long_times},
    // The search ends at the last match taken, before the block that would fail it.
    {"max_count_stops_the_search", {"-m", "1", "hello", "stray.mkv"}, "00:00:00.000:hello one\n"},
    {"max_count_with_context_after",
     {"--track", "1", "-m", "2", "-A", "1", "hello", "tagged.mkv"},
     "00:00:01.000:hello first\n00:00:02.000-quiet two\n--\n00:00:05.000:hello fifth\n"
     "00:00:06.000-hello last\n"},

    // --full-path
    {"full_path_of_operands", {"--full-path", "day", "./long_times.mkv", "sub/long.mkv"},
     "./long_times.mkv:25:00:00.250:A day and an hour later, hello again.\n"
     "sub/long.mkv:25:00:00.250:A day and an hour later, hello again.\n"},
    {"full_path_when_walking", {"-r", "--full-path", "day", "sub"},
     walked_long + ":25:00:00.250:A day and an hour later, hello again.\n"},
    {"full_path_names_nothing_for_one_file", {"--full-path", "hello", "sub/long.mkv"}, long_times},

    // --color, into a pipe
    {"color_always",
     {"--color=always", "hello", "long_times.mkv"},
     "\x1b[32m00:00:01.000\x1b[34m:\x1b[0mFirst words: \x1b[31mhello\x1b[0m.\n"
     "\x1b[32m25:00:00.250\x1b[34m:\x1b[0mA day and an hour later, \x1b[31mhello\x1b[0m again.\n"},
    {"color_always_on_context_and_breaks",
     {"--color", "always", "--track", "1", "-B", "1", "fifth", "tagged.mkv", "sub/long.mkv"},
     "\x1b[35mtagged.mkv\x1b[34m-\x1b[32m00:00:04.000\x1b[34m-\x1b[0mquiet four\n"
     "\x1b[35mtagged.mkv\x1b[34m:\x1b[32m00:00:05.000\x1b[34m:\x1b[0mhello \x1b[31mfifth\x1b[0m\n"},
    {"color_always_on_file_lists", {"--color=always", "-l", "hello", "long_times.mkv"},
     "\x1b[35mlong_times.mkv\x1b[0m\n"},
    {"color_auto_into_a_pipe", {"--color=auto", "hello", "long_times.mkv"}, long_times},

    // Rejected command lines
    {"files_with_matches_and_count", {"-l", "-c", "hello", "long_times.mkv"}, "",
     "--files-with-matches excludes --count\n", 1},
    {"files_with_matches_and_json", {"-l", "--json", "hello", "long_times.mkv"}, "",
     "--files-with-matches excludes --json\n", 1},
    {"negative_context", {"-A", "-1", "hello", "long_times.mkv"}, "",
     "--after-context: -1 is not a whole number\n", 1},
    {"track_that_is_no_number", {"--track", "x", "hello", "long_times.mkv"}, "",
     "--track: x is not a whole number\n", 1},
    {"unknown_color", {"--color=sometimes", "hello", "long_times.mkv"}, "",
     "--color: sometimes not in {auto,always,never}\n", 1},
    {"context_past_64_bits", {"-C", "99999999999999999999999", "hello", "long_times.mkv"}, "",
     "--context: Value 99999999999999999999999 not in range [0 - 18446744073709551615]\n", 1},
    {"track_past_64_bits", {"--track", "18446744073709551616", "hello", "long_times.mkv"}, "",
     "--track: Value 18446744073709551616 not in range [0 - 18446744073709551615]\n", 1},
    {"max_count_that_is_no_number", {"-m", "-1", "hello", "long_times.mkv"}, "",
     "--max-count: -1 is not a whole number\n", 1},
};

// All rows run inside one test. The checks are EXPECT and carry the row's name, so a failing row
// is identified and the rows after it still run.
TEST_F(output_options, each_option_end_to_end) {
    for (const option_case& c : option_cases) {
        const program_result result = run(c.arguments);
        EXPECT_EQ(result.standard_output, c.out) << c.name;
        // Status 1 alone does not mean a rejected command line: "quiet_without_a_match" also ends
        // with 1, but writes nothing. Requiring an expected message as well separates the two, so
        // that row still has its empty standard error compared exactly.
        const bool rejected = c.status == 1 && !c.err.empty();
        if (!rejected) {
            EXPECT_EQ(result.standard_error, c.err) << c.name;
        } else {
            // The message, then the help.
            EXPECT_TRUE(result.standard_error.starts_with(c.err)) << c.name << ": " << result.standard_error;
            EXPECT_NE(result.standard_error.find("Usage: cuesift"), std::string::npos) << c.name;
        }
        EXPECT_EQ(result.exit_status, c.status) << c.name;
    }
}

TEST_F(output_options, colours_on_a_terminal) {
    if (on_windows) GTEST_SKIP() << "the console is checked by scripts/test_windows.sh";
    const std::string plain = long_times;
    // Green (32) is for the time, blue (34) for the separator and red (31) for the match, with a
    // reset (0) before the text and after the match. The bytes equal those of the "color_always"
    // row, so automatic colour on a terminal must give the same output as forced colour into a
    // pipe.
    const std::string coloured =
        "\x1b[32m00:00:01.000\x1b[34m:\x1b[0mFirst words: \x1b[31mhello\x1b[0m.\n"
        "\x1b[32m25:00:00.250\x1b[34m:\x1b[0mA day and an hour later, \x1b[31mhello\x1b[0m again.\n";
    const std::string program = binary.string();
    // The rows that test the default first remove NO_COLOR with -u, because a value inherited from
    // the environment of the test run would change their result. Setting it to nothing is a
    // separate case from removing it, and both are expected to leave colours on.
    struct {
        const char* name;
        std::vector<std::string> env_arguments;  // for env(1): variables, then the program's words
        std::string out;
    } const cases[] = {
        {"auto", {"-u", "NO_COLOR", program, "hello", "long_times.mkv"}, coloured},
        {"never", {"-u", "NO_COLOR", program, "--color=never", "hello", "long_times.mkv"}, plain},
        {"no_color_turns_auto_off", {"NO_COLOR=1", program, "hello", "long_times.mkv"}, plain},
        {"empty_no_color_leaves_auto_on", {"NO_COLOR=", program, "hello", "long_times.mkv"}, coloured},
        {"always_beats_no_color", {"NO_COLOR=1", program, "--color=always", "hello", "long_times.mkv"},
         coloured},
    };
    for (const auto& c : cases) {
        const program_result result = run_on_terminal(c.env_arguments);
        EXPECT_EQ(result.standard_output, c.out) << c.name;
        EXPECT_EQ(result.exit_status, 0) << c.name;
    }
}

// The rules every run's messages keep: per file a begin before its first match or context and an
// end after its last; for every error an end when the file began; the summary last, adding up the
// ends. Returns the types in order.
std::vector<std::string> checked_types(const std::vector<json>& messages, bool totals_only) {
    // Walks through the messages once, as a small state machine. Failed checks are recorded
    // against the calling test and do not stop the walk, so callers may ignore the returned types
    // when they care only about the rules.
    std::vector<std::string> types;
    // The path of the file that has begun and not yet ended, or nothing between files.
    std::optional<json> open_path;
    std::uint64_t files = 0, files_with_matches = 0, matches = 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const json& message = messages[i];
        // A missing key makes at() throw, which fails the test at once, unlike the EXPECT checks,
        // which carry on.
        const std::string type = message.at("type");
        const json& data = message.at("data");
        types.push_back(type);
        if (type == "begin") {
            // A path still open here means that the file before it never got its end.
            EXPECT_FALSE(open_path) << i;
            open_path = data.at("path");
        } else if (type == "match" || type == "context") {
            // An empty optional is unequal to any path, so this catches a match or context before
            // its begin as well as one that names the wrong file.
            EXPECT_EQ(open_path, data.at("path")) << i;
            EXPECT_TRUE(data.at("lines").contains("text") || data.at("lines").contains("bytes"));
            EXPECT_TRUE(data.at("time").at("start").at("nanoseconds").is_number_integer());
            // A match message is expected to carry exactly one submatch, even for patterns such as
            // "e" or "." that can occur many times in a text. A context message keeps the key,
            // with an empty list.
            EXPECT_EQ(data.at("submatches").size(), type == "match" ? 1u : 0u);
        } else if (type == "end") {
            // Counting runs write ends without a begin, so there is no open path to compare with.
            // The statistics below are added up in both cases.
            if (!totals_only) {
                EXPECT_EQ(open_path, data.at("path")) << i;
            }
            open_path.reset();
            const json& stats = data.at("stats");
            ++files;
            files_with_matches += stats.at("searches_with_match").get<std::uint64_t>();
            matches += stats.at("matches").get<std::uint64_t>();
        } else if (type == "error") {
            // The open path is deliberately left alone. A file that fails midway still owes its
            // end, as in begin, match, error, end for stray.mkv, while a missing file gives an
            // error without having begun.
            EXPECT_TRUE(data.at("message").is_string());
        } else {
            EXPECT_EQ(type, "summary");
            // Any unknown type also lands in this branch and fails the comparison above; this
            // check catches a summary that is followed by more messages.
            EXPECT_EQ(i, messages.size() - 1);
            EXPECT_TRUE(data.at("elapsed_total").at("secs").is_number_integer());
            const json& stats = data.at("stats");
            // Only a lower bound holds here: a file searched without a match has no end outside
            // counting runs, yet it still counts as a search. The matches and the files with a
            // match must add up exactly, since such files contribute nothing to either.
            EXPECT_GE(stats.at("searches").get<std::uint64_t>(), files);
            EXPECT_EQ(stats.at("searches_with_match").get<std::uint64_t>(), files_with_matches);
            EXPECT_EQ(stats.at("matches").get<std::uint64_t>(), matches);
        }
    }
    // Catches a stream whose last file never got its end.
    EXPECT_FALSE(open_path);
    // The test for an empty list must come first, in the same expression: calling back() on an
    // empty vector is undefined, and a failed EXPECT would not prevent it.
    EXPECT_FALSE(types.empty() || types.back() != "summary");
    return types;
}

TEST_F(output_options, json_messages_of_a_file) {
    const program_result result = run({"--json", "hello", "tagged.mkv"});
    EXPECT_EQ(result.standard_error, "");
    // The bytes leave as written on every system: each line ends in a line feed alone.
    EXPECT_EQ(result.standard_output.find('\r'), std::string::npos);
    EXPECT_TRUE(result.standard_output.ends_with("}\n"));
    const std::vector<json> messages = json_lines(result.standard_output);
    EXPECT_EQ(checked_types(messages, false),
              (std::vector<std::string>{"begin", "match", "match", "match", "match", "match", "match",
                                        "end", "summary"}));
    // Message 0 is the begin, so the matches are at 1 to 6 in order of time. This one starts at
    // 1000 ms and lasts 900 ms, hence an end of 1900000000 ns. The submatch offsets are half-open:
    // 0 to 5 covers "hello". Comparing the whole object also makes an added or missing key fail.
    EXPECT_EQ(messages[1].at("data"), json::parse(R"({
        "path": {"text": "tagged.mkv"},
        "track": {"number": 1, "codec_id": "S_TEXT/UTF8", "language": {"text": "eng"},
                  "name": {"text": "English"}},
        "time": {"start": {"nanoseconds": 1000000000, "text": "00:00:01.000"},
                 "end": {"nanoseconds": 1900000000, "text": "00:00:01.900"}},
        "lines": {"text": "hello first"},
        "submatches": [{"match": {"text": "hello"}, "start": 0, "end": 5}]})"));
    // A SimpleBlock has no end.
    EXPECT_EQ(messages[2].at("data").at("track"), json::parse(R"({"number": 2,
        "codec_id": "S_TEXT/UTF8", "language": {"text": "pt-BR"}, "name": {"text": "Português"}})"));
    // The key has to be present with a null value, because at() would throw if it were left out.
    // The same holds for the missing track name further down.
    EXPECT_EQ(messages[2].at("data").at("time").at("end"), nullptr);
    // Latin-1 text is no UTF-8: base64 it is.
    EXPECT_EQ(messages[3].at("data").at("lines"), json::parse(R"({"bytes":"Qm9uam91ciDpdOkgaGVsbG8="})"));
    // Track 3 has LanguageBCP47 alone. Together with track 2, where "pt-BR" is reported and not
    // "por", this shows that the BCP 47 element wins whenever it is there.
    EXPECT_EQ(messages[3].at("data").at("track").at("language"), json::parse(R"({"text":"fr"})"));
    EXPECT_EQ(messages[3].at("data").at("track").at("name"), nullptr);
    // The block starts at 1200 ms and lasts 500 ms.
    EXPECT_EQ(messages[3].at("data").at("time").at("end").at("text"), "00:00:01.700");
    // Track 4 stores no language, so the value reported is the default that Matroska defines for
    // the element.
    EXPECT_EQ(messages[4].at("data").at("track").at("language"), json::parse(R"({"text":"eng"})"));
    // Message 7 is the end, after the begin and six matches. The count leaves out the "hello" of
    // the video track.
    EXPECT_EQ(messages[7].at("data").at("stats").at("matches"), 6);
}

TEST_F(output_options, json_with_options) {
    // A failed file is reported twice, as an error message in the stream and as a line on standard
    // error, so the rows check both. When counting, even the file that could not be opened gets an
    // end, after its error.
    struct {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> types;
        std::string err = "";
        int status = 0;
        // Set for the row that walks "looped", whose self-referring link exists only where the
        // fixture could create it.
        bool needs_links = false;
    } const cases[] = {
        {"files_without_a_match_have_no_begin_or_end",
         {"--json", "quiet", "long_times.mkv", "tagged.mkv"},
         {"begin", "match", "match", "match", "end", "summary"}},
        {"counts_give_ends_and_the_summary",
         {"--json", "-c", "hello", "long_times.mkv", "tagged.mkv", "mkvmerge_all_text.mkv"},
         {"end", "end", "end", "summary"}},
        {"context_messages", {"--json", "--track", "1", "-C", "1", "fifth", "tagged.mkv"},
         {"begin", "context", "match", "context", "end", "summary"}},
        {"failed_file", {"--json", "hello", "missing.mkv", "stray.mkv"},
         {"error", "begin", "match", "error", "end", "summary"},
         "\"missing.mkv\" - error: " + no_such_file +
             "\n\"stray.mkv\" - error: Tried to construct frame with invalid track\n",
         2},
        {"failed_file_counted", {"--json", "-c", "hello", "missing.mkv"}, {"error", "end", "summary"},
         "Error: " + no_such_file + "\n", 2},
        // Neither a damaged file's warning nor a failure of the walk is a message of the stream.
        {"warning_only_on_standard_error", {"--json", "hello", "junk.mkv"},
         {"begin", "match", "end", "summary"},
         "Warning: skipped 3 unreadable bytes at offset 21\n"},
        {"walk_failure_only_on_standard_error", {"--json", "-r", "hello", "looped"},
         {"begin", "match", "match", "end", "summary"},
         "cuesift: filesystem error: status: " +
             std::error_code(ELOOP, std::system_category()).message() + " [looped/self.mkv]\n",
         2, true},
    };
    for (const auto& c : cases) {
        if (on_windows && c.needs_links) continue;
        const program_result result = run(c.arguments);
        // Looks for the short form alone. A row that used --count would be checked as an ordinary
        // run and fail at its first end, which has no begin.
        const bool totals = std::find(c.arguments.begin(), c.arguments.end(), "-c") != c.arguments.end();
        EXPECT_EQ(checked_types(json_lines(result.standard_output), totals), c.types) << c.name;
        EXPECT_EQ(result.standard_error, c.err) << c.name;
        EXPECT_EQ(result.exit_status, c.status) << c.name;
    }

    // Context lines are the subtitles around the match, without submatches.
    const std::vector<json> context =
        json_lines(run({"--json", "--track", "1", "-C", "1", "fifth", "tagged.mkv"}).standard_output);
    // The messages are begin, context, match, context. On track 1 the neighbours of the match at
    // 5000 ms are those at 4000 and 6000 ms. The later one contains "hello" but is context here,
    // because the pattern is "fifth".
    EXPECT_EQ(context[1].at("data").at("lines"), json::parse(R"({"text":"quiet four"})"));
    EXPECT_EQ(context[3].at("data").at("lines"), json::parse(R"({"text":"hello last"})"));

    // A path that is not UTF-8 (Windows names are always Unicode text).
    if (on_windows) return;
    // The pattern has to match something, since a file without a match would give no begin and
    // message 0 would then be the summary.
    const std::vector<json> latin_1 = json_lines(run({"--json", "day", "caf\xe9.mkv"}).standard_output);
    // The base64 stands for the eight bytes of the name, 63 61 66 E9 2E 6D 6B 76. The key "bytes"
    // takes the place of "text", so a reader can tell which form it has.
    EXPECT_EQ(latin_1[0].at("data").at("path"), json::parse(R"({"bytes":"Y2Fm6S5ta3Y="})"));
}

// Python's json module reads the same messages as nlohmann does.
TEST_F(output_options, json_lines_read_by_python) {
    if (on_windows) GTEST_SKIP() << "no /usr/bin/python3 on Windows";
    // The arguments are chosen to bring many kinds of message into one stream: context, Latin-1
    // text, a path that is not UTF-8 and, from the missing file, an error.
    const program_result result =
        run({"--json", "-C", "1", "-i", "hello", "tagged.mkv", "caf\xe9.mkv", "mkvmerge_all_text.mkv",
             "missing.mkv"});
    // Written into the shared folder, which is harmless to the other tests: those that walk a
    // folder name "sub" or "looped", not the top level.
    testing::write_file(*folder_ / "messages.jsonl", result.standard_output);
    std::string expected;
    // Each type is followed by a space, the last one included. The Python script prints its final
    // space through end=' ' so that the two strings can be compared directly.
    for (const json& message : json_lines(result.standard_output)) {
        expected += message.at("type").get<std::string>() + " ";
    }
    // Python opens the file as strict UTF-8, so a raw Latin-1 byte in the stream would raise an
    // error and show up on standard error. The relative name works because the script runs in the
    // fixture folder.
    const program_result python = run_program(
        "/usr/bin/python3",
        {"-c",
         "import json, sys\n"
         "types = [json.loads(line)['type'] for line in open(sys.argv[1], encoding='utf-8')]\n"
         "print(' '.join(types), end=' ')\n",
         "messages.jsonl"},
        folder_->path());
    EXPECT_EQ(python.standard_error, "");
    EXPECT_EQ(python.standard_output, expected);
    // Without these two checks, the comparison could pass on a stream that lacked the very
    // messages the arguments were chosen to produce.
    EXPECT_NE(expected.find("context"), std::string::npos);
    EXPECT_NE(expected.find("error"), std::string::npos);
}

// Every real file, one at a time and all at once: each message parses and the messages keep
// their rules.
TEST(json_of_real_files, parses) {
    // This test does not use the fixture: it reads the corpus folders in place and passes the
    // paths as the iterator gives them.
    std::vector<std::string> files;
    for (const fs::path& folder : {fs::path(CUESIFT_TEST_DATA), fs::path(CUESIFT_SAMPLES),
                                  fs::path(CUESIFT_WILD)}) {
        // Looks at the top level of each folder only, and throws if a folder does not exist, which
        // fails the test.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".mkv" || extension == ".webm") files.push_back(entry.path().string());
        }
    }
    // An empty or nearly empty corpus would let the loops below pass without checking anything.
    // ASSERT ends the test here instead.
    ASSERT_GE(files.size(), 8u);
    for (const std::string& file : files) {
        const program_result one = run_program(binary, {"--json", "-C", "1", "-e", "e", file});
        // Some of the corpus is invalid on purpose: such a file's error line makes the status 2.
        const bool failed = one.standard_error.find("rror: ") != std::string::npos;
        // Searching for "rror: " finds both "Error: " and "error: ". A file that only causes a
        // warning does not contain it and must end with 0, as must a file in which nothing
        // matches.
        EXPECT_EQ(one.exit_status, failed ? 2 : 0) << file;
        checked_types(json_lines(one.standard_output), false);
    }
    // One process now handles the whole corpus, which tests what single runs cannot: that each
    // file's messages are closed before the next file begins, and that the summary adds up over
    // many files, some of them failing.
    std::vector<std::string> all{"--json", "-e", "."};
    all.insert(all.end(), files.begin(), files.end());
    const std::vector<json> messages = json_lines(run_program(binary, all).standard_output);
    checked_types(messages, false);
    // Files that fail and files without a match count as searches too, so the total must equal the
    // number of operands.
    EXPECT_EQ(messages.back().at("data").at("stats").at("searches"), files.size());
}

}  // namespace
}  // namespace cuesift
