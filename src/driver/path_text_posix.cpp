#include "driver/path_text.hpp"

namespace cuesift {

// POSIX paths are bytes already; no encoding is assumed.
std::filesystem::path path_of_text(std::string_view text) { return std::filesystem::path(text); }

std::string text_of_path(const std::filesystem::path& path) { return path.native(); }

}  // namespace cuesift
