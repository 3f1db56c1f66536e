#pragma once

// Where the user's cache lives. Each system has its own: cache_folder_posix.cpp and
// cache_folder_windows.cpp.

#include <filesystem>
#include <optional>

namespace cuesift {

// The program's folder in the user's cache folder; nothing when the environment names none.
std::optional<std::filesystem::path> default_cache_folder();

}  // namespace cuesift
