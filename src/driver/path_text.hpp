#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cuesift {

// Paths as the narrow text the program reads from its command line and prints. On POSIX that is
// the path's own bytes. On Windows, where paths are UTF-16, it is UTF-8: the encoding of the
// command line as the program decodes it and of the subtitle text printed beside the names.
std::filesystem::path path_of_text(std::string_view text);

// Never fails: a name that has no UTF-8 form (a lone UTF-16 surrogate) is shown with U+FFFD in
// its place.
std::string text_of_path(const std::filesystem::path& path);

}  // namespace cuesift
