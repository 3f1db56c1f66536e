#pragma once

// Paths of any length, in the form the system's file calls take them. Each system has its own:
// long_path_posix.cpp and long_path_windows.cpp.

#include <filesystem>
#include <string>
#include <system_error>

namespace cuesift {

#ifdef _WIN32

// A path in the form Windows' file calls take at any length. Past MAX_PATH they need the whole
// path behind the \\?\ prefix (with \\?\UNC\ for a share), which they then take as it is, up to
// the 32,767 characters of the system's own limit: the path is made whole (absolute, separators
// as \, no . or ..) first. A shorter path is handed on unchanged.
std::wstring system_path(const std::filesystem::path& path);

#else

// Where the *at calls (openat, fstatat) reach a path of any length from. The system takes at most
// PATH_MAX bytes of path in one call while a folder tree may go deeper, so a longer path is
// reached through its folders, a piece shorter than PATH_MAX at a time, each piece opened relative
// to the folder before it. A short path is reached from the working directory at no cost.
class reached_path {
public:
    // Sets `error` when a folder on the way cannot be opened; folder() is then unusable.
    reached_path(const std::filesystem::path& path, std::error_code& error) noexcept;
    ~reached_path();
    reached_path(const reached_path&) = delete;
    reached_path& operator=(const reached_path&) = delete;

    int folder() const noexcept { return folder_; }  // AT_FDCWD, or the last folder opened
    const char* rest() const noexcept { return rest_; }  // the path from there, into the path given

private:
    int folder_;
    const char* rest_;
};

#endif

}  // namespace cuesift
