/*
 * Copies the argc words of argv into owned strings, bytes unchanged.
 */
#include "driver/program_arguments.hpp"

namespace cuesift {

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace cuesift
