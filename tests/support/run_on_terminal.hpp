#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.hpp"

namespace cuesift::testing {

// Runs `program` on a pseudo-terminal in raw mode, so that both streams arrive in the order
// written and byte for byte, in standard_output. POSIX only: under Wine a console exists only on
// a real terminal, so scripts/test_windows.sh checks the Windows console from the outside.
program_result run_on_terminal(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& directory);

}  // namespace cuesift::testing
