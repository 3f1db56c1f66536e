// Standard output that fails: a full device and a closed descriptor end the run with a message
// and a non-zero status; a reader that goes away (a broken pipe) ends it quietly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "matroska/element_ids.hpp"
#include "support/ebml_writer.hpp"
#include "support/platform.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ebml_writer;
using namespace matroska;
using ebml_writer::element;

// Many matching subtitles: their lines are far more than a pipe and the output buffer hold.
constexpr int subtitle_count = 20000;

bytes many_subtitles() {
    bytes blocks;
    for (int i = 0; i < subtitle_count; ++i) {
        append_all(blocks, element(simple_block_id, cat(raw({0x81, 0, 0, 0x80}),
                                                        bytes{'m', 'a', 't', 'c', 'h', ' ', 'm', 'e'})));
    }
    return cat(element(ebml_id, string_element(doc_type_id, "matroska")),
               element(segment_id,
                       element(info_id, string_element(muxing_app_id, "m"),
                               string_element(writing_app_id, "w")),
                       element(tracks_id, element(track_entry_id, uint_element(track_number_id, 1),
                                                  uint_element(track_uid_id, 1),
                                                  uint_element(track_type_id, 0x11),
                                                  string_element(codec_id_id, "S_TEXT/UTF8"))),
                       element(cluster_id, uint_element(timestamp_id, 0), blocks)));
}

class output_failure : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory_ = new cuesift::testing::temporary_folder;
        const bytes file = many_subtitles();
        std::ofstream(*directory_ / "many.mkv", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    static void TearDownTestSuite() {
        delete directory_;
        directory_ = nullptr;
    }

    static cuesift::testing::program_result run_to(cuesift::testing::output_target output) {
        return cuesift::testing::run_program(CUESIFT_BINARY, {"match", (*directory_ / "many.mkv").string()},
                                             {}, output);
    }

    // Runs cuesift on the file through bash, with `redirection` standing after the command.
    static cuesift::testing::program_result run_with(const std::string& redirection) {
        return cuesift::testing::run_program(
            "/bin/bash", {"-c", "\"$0\" match \"$1\" " + redirection, CUESIFT_BINARY,
                          (*directory_ / "many.mkv").string()});
    }

    static cuesift::testing::temporary_folder* directory_;
};

cuesift::testing::temporary_folder* output_failure::directory_ = nullptr;

TEST_F(output_failure, normal_run_prints_every_match) {
    const auto result = run_to(cuesift::testing::output_target::captured);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(std::count(result.standard_output.begin(), result.standard_output.end(), '\n'),
              subtitle_count);
}

TEST_F(output_failure, full_device_gives_message_and_failure_status) {
    if (cuesift::testing::on_windows) GTEST_SKIP() << "Windows has no /dev/full";
    const auto result = run_with(">/dev/full");
    EXPECT_EQ(result.signal, 0);
    EXPECT_NE(result.exit_status, 0);
    EXPECT_NE(result.standard_error.find("No space left on device"), std::string::npos)
        << result.standard_error;
}

TEST_F(output_failure, closed_output_gives_message_and_failure_status) {
    const auto result = run_to(cuesift::testing::output_target::closed);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 2);
    const std::string message =
        "cuesift: " +
        cuesift::testing::system_text(cuesift::testing::expected_errors.closed_output) + "\n";
    // Once where the buffer's first write failed, once at the end of the run.
    EXPECT_EQ(result.standard_error, message + message);
}

// A reader that stopped early is no error to complain of: the run ends at once, quietly, and
// unsuccessfully (POSIX: by SIGPIPE; Windows: with status 2).
TEST_F(output_failure, broken_pipe_ends_quietly) {
    const auto result = run_to(cuesift::testing::output_target::reader_gone);
    EXPECT_EQ(result.standard_error, "");
    EXPECT_NE(result.exit_status, 0);
}

TEST_F(output_failure, reader_that_stops_early_ends_the_run_quietly) {
    if (cuesift::testing::on_windows) GTEST_SKIP() << "needs a POSIX shell pipeline";
    // bash reports cuesift's own status.
    const auto result = run_with("| head -n 1; exit \"${PIPESTATUS[0]}\"");
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.standard_output, "00:00:00.000:match me\n");
    EXPECT_EQ(result.standard_error, "");
}

}  // namespace
