/*
 * A pseudo-terminal run is refused here with a std::logic_error, whatever the arguments, and no
 * program is started.
 */
#include "support/run_on_terminal.hpp"

#include <stdexcept>

namespace cuesift::testing {

program_result run_on_terminal(const std::filesystem::path&, const std::vector<std::string>&,
                               const std::filesystem::path&) {
    throw std::logic_error("no pseudo-terminal on Windows: scripts/test_windows.sh checks the console");
}

}  // namespace cuesift::testing
