#pragma once

// What the driver asks of the system: the command line's words, paths as text, the console, and
// the folders it walks. console_posix.cpp and file_system_posix.cpp answer on POSIX,
// console_windows.cpp and file_system_windows.cpp on Windows.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace cuesift {

// --- The console ---------------------------------------------------------------------------

// The words of the command line, the program's name first, as the narrow text the program works
// in (see path_of_text): on POSIX the bytes as given; on Windows every word decoded from the
// wide command line into UTF-8, so that no character outside the system's code page is lost.
std::vector<std::string> program_arguments(int argc, char** argv);

// Paths as the narrow text the program reads from its command line and prints. On POSIX that is
// the path's own bytes. On Windows, where paths are UTF-16, it is UTF-8: the encoding of the
// command line as the program decodes it and of the subtitle text printed beside the names.
std::filesystem::path path_of_text(std::string_view text);

// Never fails: a name that has no UTF-8 form (a lone UTF-16 surrogate) is shown with U+FFFD in
// its place.
std::string text_of_path(const std::filesystem::path& path);

// Lets the terminal interpret the colour escape sequences that matches are printed with.
void prepare_console();

// --- The folders walked ----------------------------------------------------------------------

// The type of what `path` names, links followed. A path the system says does not exist is
// file_type::not_found, with `error` clear; any other failure to tell sets `error`.
std::filesystem::file_type type_of_path(const std::filesystem::path& path,
                                        std::error_code& error) noexcept;

// What tells one directory from another however it is reached (through links, at longer paths):
// its device and its file number.
struct directory_identity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const directory_identity&, const directory_identity&) = default;
};

// The identity of the directory at `path`, links followed; nothing when it cannot be told.
std::optional<directory_identity> identity_of(const std::filesystem::path& path) noexcept;

// The entries of one directory, but "." and "..", in the order the system lists them. The
// directory is read through its own handle and each entry's type asked relative to it, so a
// directory of any depth is listed, whatever the length of its path.
class directory_listing {
public:
    // Sets `error` when the directory cannot be opened; next() then lists nothing.
    directory_listing(const std::filesystem::path& path, std::error_code& error);
    ~directory_listing();
    directory_listing(const directory_listing&) = delete;
    directory_listing& operator=(const directory_listing&) = delete;

    // The name of the next entry; false at the end, with `error` set when reading the listing
    // failed.
    bool next(std::filesystem::path& name, std::error_code& error);

    // The type of the entry `name` of this directory, as type_of_path tells it.
    std::filesystem::file_type type_of(const std::filesystem::path& name,
                                       std::error_code& error) const noexcept;

private:
    struct state;
    std::unique_ptr<state> state_;
};

}  // namespace cuesift
