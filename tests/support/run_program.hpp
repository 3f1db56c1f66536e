#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cuesift::testing {

// What a finished program left behind.
struct program_result {
    std::string standard_output;
    std::string standard_error;
    int exit_status = -1;  // -1 when a signal ended the program
    int signal = 0;        // the signal that ended it, 0 when it exited
};

// Where the program's standard output goes.
enum class output_target {
    captured,     // a pipe, read into standard_output
    closed,       // nowhere: the program starts without a standard output
    reader_gone,  // a pipe whose reading end is closed before the program writes
};

// Runs `program` with `arguments` (not including the program name), standard input closed and
// SIGPIPE at its default action, in `working_directory` when one is given, and waits for it.
// Throws std::system_error when the program cannot be started.
program_result run_program(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& working_directory = {},
                           output_target output = output_target::captured);

// Runs `program` on a pseudo-terminal in raw mode, in `working_directory`, so that both streams
// arrive in the order written and byte for byte, in `standard_output`. POSIX only: under Wine a
// console exists only on a real terminal, so scripts/test_windows.sh checks the Windows console
// from the outside.
program_result run_on_terminal(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& working_directory);

}  // namespace cuesift::testing
