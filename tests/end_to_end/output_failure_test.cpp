// Standard output that fails: a full device and a closed descriptor end the run with a message
// and a non-zero status; a reader that goes away (a broken pipe) ends it quietly.

#include <gtest/gtest.h>

#include <string>

#include "support/matroska_builder.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"

namespace {

using namespace matroska_builder;
using cuesift::testing::temporary_folder;

// Many matching subtitles: their lines are far more than a pipe and the output buffer hold.
constexpr int subtitle_count = 20000;

bytes many_subtitles() {
    bytes blocks;
    for (int i = 0; i < subtitle_count; ++i) ebml_writer::append_all(blocks, subtitle("match me"));
    return file_of(segment_info(), srt_tracks(), cluster(0, blocks));
}

class output_failure : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new temporary_folder;
        cuesift::testing::write_file(*folder_ / "many.mkv", many_subtitles());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // Runs cuesift on the file through bash, with `redirection` standing after the command.
    static cuesift::testing::program_result run_with(const std::string& redirection) {
        return cuesift::testing::run_program(
            "/bin/bash", {"-c", "\"$0\" match \"$1\" " + redirection, CUESIFT_BINARY,
                          (*folder_ / "many.mkv").string()});
    }

    static temporary_folder* folder_;
};

temporary_folder* output_failure::folder_ = nullptr;

TEST_F(output_failure, normal_run_prints_every_match) {
    const auto result = run_with("| wc -l");
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(std::stoi(result.standard_output), subtitle_count);
}

TEST_F(output_failure, full_device_gives_message_and_failure_status) {
    const auto result = run_with(">/dev/full");
    EXPECT_EQ(result.signal, 0);
    EXPECT_NE(result.exit_status, 0);
    EXPECT_NE(result.standard_error.find("No space left on device"), std::string::npos)
        << result.standard_error;
}

TEST_F(output_failure, closed_output_gives_message_and_failure_status) {
    const auto result = run_with(">&-");
    EXPECT_EQ(result.signal, 0);
    EXPECT_NE(result.exit_status, 0);
    EXPECT_NE(result.standard_error.find("Bad file descriptor"), std::string::npos)
        << result.standard_error;
}

TEST_F(output_failure, broken_pipe_ends_quietly) {
    // bash reports cuesift's own status; a reader that stopped early is no error to complain of.
    const auto result = run_with("| head -n 1; exit \"${PIPESTATUS[0]}\"");
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.standard_output, "00:00:00.000:match me\n");
    EXPECT_EQ(result.standard_error, "");
}

}  // namespace
