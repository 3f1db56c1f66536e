/*
 * Runs the built program as a child process and checks its exit status, standard output and
 * standard error for command lines that end early, are rejected, or name files that do not exist.
 * The help text, taken once from a --help run, is the yardstick the other tests compare against.
 * Several cases carry two faults at once, and the one reported shows which check comes first. Most
 * runs start in an empty temporary folder, so relative names and recursive walks find nothing
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/platform.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"

namespace cuesift {
namespace {

using testing::program_result;
using testing::run_program;
using testing::temporary_folder;

program_result run_cuesift(const std::vector<std::string>& arguments,
                           const std::filesystem::path& directory = {}) {
    return run_program(CUESIFT_BINARY, arguments, directory);
}

// The program is run for this at the first call only; later calls return the same string, so the
// reference stays valid until the test program ends.
const std::string& help_text() {
    static const std::string text = run_cuesift({"--help"}).standard_output;
    return text;
}

TEST(command_line_help, lists_every_argument_with_its_text_in_declared_order) {
    // Option names and pieces of their help, in the order they have to appear. A new option goes
    // in at its declared place; entries may be parts of a line, as other text may stand between
    // them.
    const std::vector<std::string> in_order = {
        "Searches for instances of pattern inside the text subtitles of selected Matroska (.mkv or "
        ".webm) files. Only supports SSA/ASS, SRT or WebVTT subtitles.",
        "pattern", "The pattern to search for.",
        "files", "The Matroska (.mkv) file(s) to search inside.",
        "-h,--help", "shows help message and exits",
        "-v,--version", "prints version information and exits",
        "-e,--regexp", "The pattern will now be considered to be a Regular Expression.",
        "-i,--ignore-case",
        "Ignore case distinctions, so that characters that differ only in case match each other.",
        "--invert-match", "Invert the sense of matching, to select non-matching lines.",
        "-c,--count",
        "Suppress normal output; instead print a count of matching lines for each input file.",
        "-r,--recursive",
        "For each directory operand, read and process all files in that directory, recursively. "
        "Note that if no file operand is given, cuesift searches the working directory.",
        "--include", "*.mkv|*.mks|*.webm",
        "In recursive mode, specifies filenames that will be included. You may use * as a wildcard "
        "and | to separate multiple options.",
        "--no-index",
        "Read every block of each file, not only the subtitle blocks its index (Cues) points to.",
        "-w,--word-regexp", "Example: cuesift -w cat a.mkv",
        "--unicode", "Example: cuesift --unicode -i -e \"caf.\" a.mkv",
        // The output options, each with an example.
        "--json", "Example: cuesift --json hello a.mkv",
        "--track NUMBER", "Example: --track 3 --track 4",
        "--language LANG", "Example: --language en --language pt-BR",
        "-A,--after-context NUM", "Example: -A 2",
        "-B,--before-context NUM", "Example: -B 2",
        "-C,--context NUM", "Example: -C 1",
        "-l,--files-with-matches", "Example: cuesift -l -r hello videos/",
        "--full-path", "Example: cuesift -r --full-path hello videos/",
        "--color WHEN", "{auto,always,never}=auto", "Example: --color=always"};
    const std::string& help = help_text();
    // The description and usage line also hold words such as "pattern" and "files", which would be
    // found there instead of in the list of arguments.
    std::size_t from = help.find("Positionals:");  // past the description and usage line
    // The description stands before "Positionals:", so it is looked for in the whole help and the
    // loop starts at 1.
    ASSERT_NE(help.find(in_order[0]), std::string::npos);
    ASSERT_NE(from, std::string::npos);
    for (std::size_t i = 1; i < in_order.size(); ++i) {
        const std::size_t at = help.find(in_order[i], from);
        ASSERT_NE(at, std::string::npos) << in_order[i] << " missing or out of order";
        // Goes on behind the piece just found, so each entry needs its own place after the one
        // before it. An entry that only occurs earlier counts as missing.
        from = at + in_order[i].size();
    }
}

// Help and version act before any check, pattern or not, anywhere before the first file.
struct early_exit_case {
    const char* name;
    std::vector<std::string> arguments;
    bool version;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const early_exit_case& c, std::ostream* out) { *out << c.name; }

class command_line_early_exit : public ::testing::TestWithParam<early_exit_case> {};

TEST_P(command_line_early_exit, prints_on_standard_output_and_succeeds) {
    const program_result result = run_cuesift(GetParam().arguments);
    EXPECT_EQ(result.exit_status, 0);
    // The version is compared in full, so this line has to change along with the program's
    // version.
    EXPECT_EQ(result.standard_output, GetParam().version ? "1.0.5\n" : help_text());
    EXPECT_EQ(result.standard_error, "");
}

// "version_with_bad_regexp" gives "(", which does not compile, and still has to print the version
// and succeed. The names become part of the test names, so they have to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    arguments, command_line_early_exit,
    ::testing::Values(early_exit_case{"long_help_alone", {"--help"}, false},
                      early_exit_case{"short_help_alone", {"-h"}, false},
                      early_exit_case{"long_version_alone", {"--version"}, true},
                      early_exit_case{"short_version_alone", {"-v"}, true},
                      early_exit_case{"help_after_pattern", {"-i", "hello", "-h", "a.mkv"}, false},
                      early_exit_case{"version_with_bad_regexp", {"-e", "(", "-v"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(command_line_help, starts_with_description_and_usage) {
    // rfind from position 0 can only match at the very start, so this asks whether the help begins
    // with these words.
    EXPECT_EQ(help_text().rfind("Searches for instances of pattern", 0), 0u);
    EXPECT_NE(help_text().find("Usage: cuesift [OPTIONS] pattern [files...]\n"), std::string::npos);
}

// A rejected command line: the parser's one-line message, then the whole help, on standard error.
struct rejected_case {
    const char* name;
    std::vector<std::string> arguments;
    // A piece the message has to contain, such as the option at fault; the rest of the parser's
    // wording is left open.
    const char* message_names;
};

void PrintTo(const rejected_case& c, std::ostream* out) { *out << c.name; }

class command_line_rejected : public ::testing::TestWithParam<rejected_case> {};

TEST_P(command_line_rejected, prints_message_and_help_on_standard_error) {
    temporary_folder folder;
    const program_result result = run_cuesift(GetParam().arguments, folder.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, "");
    // Has to hold before the help is cut off below: with a shorter standard error the unsigned
    // subtraction would wrap around.
    ASSERT_TRUE(result.standard_error.ends_with(help_text())) << result.standard_error;
    const std::string message =
        result.standard_error.substr(0, result.standard_error.size() - help_text().size());
    // The first line break has to be the last character. An empty message would pass too, as 0 - 1
    // wraps to npos, but the next check stops it.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    EXPECT_NE(message.find(GetParam().message_names), std::string::npos) << message;
}

// "no_arguments" and "only_options" both lack the positional, so the message has to name
// "pattern". In "include_without_value" the option comes last, with nothing left to be its value.
INSTANTIATE_TEST_SUITE_P(
    arguments, command_line_rejected,
    ::testing::Values(
        rejected_case{"no_arguments", {}, "pattern"},
        rejected_case{"unknown_option_before_pattern", {"--foo", "hello", "a.mkv"}, "--foo"},
        rejected_case{"unknown_option_before_first_file", {"hello", "--foo", "a.mkv"}, "--foo"},
        rejected_case{"unknown_short_option", {"hello", "-x", "a.mkv", "b.mkv"}, "-x"},
        rejected_case{"unknown_option_with_value", {"--colour=never", "hello", "a.mkv"}, "--colour"},
        rejected_case{"include_without_value", {"hello", "--include"}, "--include"},
        rejected_case{"only_options", {"-i", "-r"}, "pattern"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(command_line_operands, missing_without_recursive_is_reported_before_the_pattern) {
    temporary_folder folder;
    // The second command line also has a regular expression that does not compile. Getting the
    // message about files for it shows that operands are checked first.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"hello"}, std::vector<std::string>{"-e", "(", "-c"}}) {
        const program_result result = run_cuesift(arguments, folder.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.standard_output, "");
        EXPECT_EQ(result.standard_error,
                  "No file(s) supplied and --recursive is not enabled.\n" + help_text());
    }
}

TEST(command_line_pattern, regexp_that_does_not_compile_stops_before_any_file) {
    temporary_folder folder;
    // An unclosed group, an unclosed bracket and a repeat whose lower bound is above its upper
    // one. The named files do not exist, so opening one would add an error line of its own.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-e", "(", "missing.mkv"},
          std::vector<std::string>{"--regexp", "-r", "a[", "missing.mkv", "other.mkv"},
          std::vector<std::string>{"-r", "-e", "x{2,1}"}}) {
        const program_result result = run_cuesift(arguments, folder.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.standard_output, "");
        const std::string prefix = "Failed to compile pattern: ";
        ASSERT_EQ(result.standard_error.rfind(prefix, 0), 0u) << result.standard_error;
        // The engine's reason on the same line, and nothing after it: no help, no file opened.
        EXPECT_GT(result.standard_error.size(), prefix.size() + 1);
        EXPECT_EQ(result.standard_error.find('\n'), result.standard_error.size() - 1)
            << result.standard_error;
    }
}

TEST(command_line_pattern, plain_pattern_never_fails_to_compile) {
    temporary_folder folder;
    const program_result result = run_cuesift({"(", "missing.mkv"}, folder.path());
    // The file is missing as well, and the status is still 0: an operand that cannot be opened
    // does not by itself make the run fail.
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_error.find("Failed to compile pattern"), std::string::npos);
}

// Words after the first file are files: here -e is one, so "(" stays a literal pattern.
TEST(command_line_operands, options_after_first_file_are_files) {
    temporary_folder folder;
    const program_result result = run_cuesift({"(", "a.mkv", "-e", "--help"}, folder.path());
    // Neither -e nor --help acts as an option here: as a regular expression "(" would end with
    // status 1, and help would fill standard output.
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, "");
    // Three operands, so every error line names its file.
    EXPECT_EQ(result.standard_error.rfind("\"a.mkv\" - error: ", 0), 0u) << result.standard_error;
    // The leading line break pins the name to the start of a line, so a mention inside another
    // message does not count.
    EXPECT_NE(result.standard_error.find("\n\"-e\" - error: "), std::string::npos);
    EXPECT_NE(result.standard_error.find("\n\"--help\" - error: "), std::string::npos);
}

// Under --recursive the working directory is asked for before the pattern is compiled, and a
// walk that cannot start ends the run with status 2.
TEST(command_line_operands, lost_working_directory_ends_with_status_2_before_the_pattern) {
    if (testing::on_windows) GTEST_SKIP() << "Windows keeps a working directory from being removed";
    temporary_folder folder;
    const std::filesystem::path gone = folder.path() / "gone";
    std::filesystem::create_directory(gone);
    // The shell enters the folder, removes it and then becomes the program, so the status and
    // output are the program's own. The "sh" after the script is $0, which makes the folder $1 and
    // the binary $2. The pattern "(" does not compile, so compiling it first would end with status
    // 1 instead.
    const program_result result =
        run_program("/bin/sh", {"-c", "cd \"$1\" && rmdir \"$1\" && exec \"$2\" -r -e '('", "sh",
                                gone.string(), CUESIFT_BINARY});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(result.standard_error.rfind("cuesift: ", 0), 0u) << result.standard_error;
    // The message has to name the call that failed, which tells this apart from other errors that
    // begin with "cuesift: ".
    EXPECT_NE(result.standard_error.find("current_path"), std::string::npos) << result.standard_error;
}

}  // namespace
}  // namespace cuesift
