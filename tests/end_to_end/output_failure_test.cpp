// Standard output that fails ends the run once: one line, "cuesift: " and the system's text, on
// standard error, status 2, and no per-file error line, whether the failed write came while a file
// was searched, between two files or at the end. A reader that goes away ends the run quietly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "support/matroska_builder.hpp"
#include "support/platform.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"

namespace cuesift {
namespace {

using namespace matroska_builder;
using testing::on_windows;
using testing::output_target;
using testing::program_result;
using testing::run_program;
using testing::system_text;
using testing::temporary_folder;
using testing::write_file;

// Matching subtitles in one file: their lines are far more than a pipe and the output buffer hold.
constexpr int subtitle_count = 20000;
// Operands of a file with one match: even their totals (17 bytes each) pass the 64 KiB output
// buffer, so that a write fails between two files and not only at the end of the run.
constexpr int operand_count = 5000;

std::vector<std::string> words(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

class output_failure : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new temporary_folder;
        bytes blocks;
        for (int i = 0; i < subtitle_count; ++i) ebml_writer::append_all(blocks, subtitle("match me"));
        write_file(*folder_ / "many.mkv", file_of(segment_info(), srt_tracks(), cluster(0, blocks)));
        write_file(*folder_ / "one.mkv",
                   file_of(segment_info(), srt_tracks(), cluster(0, subtitle("match me"))));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // Runs cuesift in the folder through bash, with `redirection` standing after the command.
    static program_result run_with(const std::vector<std::string>& arguments,
                                   const std::string& redirection) {
        return run_program("/bin/bash",
                           words({"-c", "\"$0\" \"$@\" " + redirection, CUESIFT_BINARY}, arguments),
                           folder_->path());
    }

    // Runs cuesift in the folder with its standard output sent to `output`.
    static program_result run_to(const std::vector<std::string>& arguments, output_target output) {
        return run_program(CUESIFT_BINARY, arguments, folder_->path(), output);
    }

    static const std::vector<std::string> one_file;    // many matches
    static const std::vector<std::string> many_files;  // one match each
    static temporary_folder* folder_;
};

const std::vector<std::string> output_failure::one_file{"many.mkv"};
const std::vector<std::string> output_failure::many_files(operand_count, "one.mkv");
temporary_folder* output_failure::folder_ = nullptr;

TEST_F(output_failure, normal_run_prints_every_match) {
    const program_result result = run_to({"match", "many.mkv"}, output_target::captured);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(std::count(result.standard_output.begin(), result.standard_output.end(), '\n'),
              subtitle_count);
}

// Printing, the write fails while a file is searched (inside the per-file search); counting, it
// fails after a file's search, or at the end with one operand.
TEST_F(output_failure, failed_write_ends_the_run_with_one_line_and_status_2) {
    if (on_windows) GTEST_SKIP() << "needs a POSIX shell and /dev/full";
    const struct {
        const char* name;
        const char* redirection;
        int error;
    } outputs[] = {{"full device", ">/dev/full", ENOSPC}, {"closed output", ">&-", EBADF}};
    const struct {
        const char* name;
        std::vector<std::string> options;
    } modes[] = {{"print", {"match"}}, {"count", {"-c", "match"}}};
    const struct {
        const char* name;
        const std::vector<std::string>& files;
    } operand_lists[] = {{"one operand", one_file}, {"5,000 operands", many_files}};

    for (const auto& output : outputs) {
        for (const auto& mode : modes) {
            for (const auto& operands : operand_lists) {
                SCOPED_TRACE(std::string(output.name) + ", " + mode.name + ", " + operands.name);
                const program_result result =
                    run_with(words(mode.options, operands.files), output.redirection);
                EXPECT_EQ(result.standard_error, "cuesift: " + system_text(output.error) + "\n");
                EXPECT_EQ(result.exit_status, 2);
                EXPECT_EQ(result.signal, 0);
            }
        }
    }
}

// A reader that stops after the first line (a closed pipe): cuesift ends as any filter in a pipe
// does, by SIGPIPE, with nothing on standard error. bash passes on cuesift's own status.
TEST_F(output_failure, reader_that_stops_early_ends_the_run_quietly) {
    if (on_windows) GTEST_SKIP() << "needs a POSIX shell pipeline";
    const struct {
        const std::vector<std::string>& files;
        const char* first_line;
    } cases[] = {{one_file, "00:00:00.000:match me\n"},
                 {many_files, "one.mkv:00:00:00.000:match me\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.size());
        const program_result result =
            run_with(words({"match"}, c.files), "| head -n 1; exit \"${PIPESTATUS[0]}\"");
        EXPECT_EQ(result.standard_output, c.first_line);
        EXPECT_EQ(result.standard_error, "");
        EXPECT_EQ(result.exit_status, testing::broken_pipe_shell_status);
    }
}

// The same failure on every system: a program started without a standard output (on Windows a
// write to no handle fails as a write to a full device would).
TEST_F(output_failure, missing_output_ends_the_run_with_one_line_and_status_2) {
    const std::string message =
        "cuesift: " + testing::system_text(testing::expected_errors.closed_output) + "\n";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"match"}, std::vector<std::string>{"-c", "match"}}) {
        SCOPED_TRACE(options.size());
        const program_result result = run_to(words(options, one_file), output_target::closed);
        EXPECT_EQ(result.standard_error, message);
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.signal, 0);
    }
}

// A reader gone before the first write: nothing on standard error, and no success (POSIX: ended
// by SIGPIPE; Windows: status 2).
TEST_F(output_failure, reader_gone_ends_the_run_quietly) {
    const program_result result = run_to(words({"match"}, one_file), output_target::reader_gone);
    EXPECT_EQ(result.standard_error, "");
    EXPECT_NE(result.exit_status, 0);
}

}  // namespace
}  // namespace cuesift
