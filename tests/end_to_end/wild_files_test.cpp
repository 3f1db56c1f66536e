// Files written by other muxers: the program prints the text a player shows for each subtitle.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;

struct wild_case {
    const char* file;
    std::string out;  // every subtitle: the empty pattern matches every text
};

const wild_case wild_cases[] = {
    // mkvmerge's S_TEXT/WEBVTT: the block is the cue text alone.
    {"media3__sample_with_vtt_subtitles.mkv", "00:00:00.000:This is the first subtitle.\n"},
    // ffmpeg's D_WEBVTT/SUBTITLES, in Matroska and in WebM: empty identifier and settings lines.
    {"mediabunny-fork__test-mkv-vtt.mkv",
     "00:00:01.021:Hello world!\n"
     "00:00:05.021:This is a test.\n"
     "00:00:08.521:Goodbye!\n"},
    {"nestegg__seek_sub.webm",
     "00:00:00.000:The Edge... there is no honest way to explain it because the only people who "
     "really know where it is are the ones who have gone over.\n"
     "00:00:02.000:In a closed society where everybody's guilty, the only crime is getting "
     "caught. In a world of thieves, the only final sin is stupidity.\n"},
    // NUL-terminated payloads with junk after the NUL.
    {"media3__sample_with_null_terminated_srt.mkv", "00:00:00.000:This is the first\n"},
    {"media3__sample_with_null_terminated_ssa_subtitles.mkv", "00:00:00.000:This is the first\n"},
    // D_WEBVTT/METADATA is data for scripts, never shown.
    {"libwebm__metadata_block.webm", ""},
};

TEST(wild_files, print_what_a_player_shows) {
    const fs::path wild = CUESIFT_WILD;
    for (const wild_case& c : wild_cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(fs::is_regular_file(wild / c.file));
        const testing::program_result result =
            testing::run_program(CUESIFT_BINARY, {"", c.file}, wild);
        EXPECT_EQ(result.standard_output, c.out);
        EXPECT_EQ(result.standard_error, "");
        EXPECT_EQ(result.exit_status, 0);
    }
}

// Junk between the Segment header and the Info: passed over to the next top-level element, said
// once, and the file's Info and Tracks after it are still read (a Segment of size 0xFF, unknown).
TEST(wild_files, junk_after_the_segment_header_is_passed_over_with_a_warning) {
    const fs::path wild = CUESIFT_WILD;
    const testing::program_result result = testing::run_program(
        CUESIFT_BINARY, {"-c", "", "gomkvparse__example-live+junk.mkv"}, wild);
    EXPECT_EQ(result.standard_output, "Found 0 matches.\n");
    EXPECT_EQ(result.standard_error, "Warning: skipped 134 unreadable bytes at offset 35\n");
    EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
}  // namespace cuesift
