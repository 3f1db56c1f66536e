#include "driver/platform.hpp"

namespace cuesift {

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

// POSIX paths are bytes already; no encoding is assumed.
std::filesystem::path path_of_text(std::string_view text) { return std::filesystem::path(text); }

std::string text_of_path(const std::filesystem::path& path) { return path.native(); }

// POSIX terminals interpret escape sequences without being told.
void prepare_console() {}

}  // namespace cuesift
