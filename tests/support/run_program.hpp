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

// Runs `program` with `arguments` (not including the program name), standard input closed and
// SIGPIPE at its default action, in `working_directory` when one is given, and waits for it.
// Throws std::system_error when the program cannot be started.
program_result run_program(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& working_directory = {});

// Runs `program` on a pseudo-terminal in raw mode, in `working_directory`, so that both streams
// arrive in the order written and byte for byte, in `standard_output`.
program_result run_on_terminal(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& working_directory);

}  // namespace cuesift::testing
