#pragma once

// What the tests need to know of the system they run on, and the few system calls they make
// themselves; support/platform_posix.cpp and support/platform_windows.cpp answer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "file/mapped_file.hpp"

namespace cuesift::testing {

#ifdef _WIN32
inline constexpr bool on_windows = true;
#else
inline constexpr bool on_windows = false;
#endif

// Why the tests that make symbolic links do not run on Windows.
inline constexpr const char* no_links_reason =
    "libstdc++ makes no symbolic links on Windows, and Wine's CreateSymbolicLinkW makes none "
    "either; directory identity and status are tested there on their own";

// The system's error codes (system category) for the failures the tests provoke.
struct system_errors {
    int no_such_file;      // opening a path that does not exist
    int directory_opened;  // opening a directory to map it as a file
    int empty_mapping;     // mapping a file of zero bytes
    int link_loop;         // the status of a link that leads to itself
    int access_denied;     // listing a directory the user may not read
    int closed_output;     // writing to a standard output the program was started without
    int no_space;          // writing to a full device
};
extern const system_errors expected_errors;

// The status a POSIX shell reports for a program that a broken pipe ended (128 + SIGPIPE);
// POSIX only.
extern const int broken_pipe_shell_status;

// The system's text for an error code of the system category.
std::string system_text(int code);

// A FIFO at `path` (POSIX only: Windows has none in its file system).
void make_fifo(const std::filesystem::path& path);

// Runs on as an ordinary user when running as root (POSIX only); false when that failed.
bool give_up_root();

// A file opened read-only by the test itself, for mapped_file::map (which leaves it open).
cuesift::mapped_file::native_handle open_native_file(const std::filesystem::path& path);
void close_native_file(cuesift::mapped_file::native_handle handle);
bool native_file_is_open(cuesift::mapped_file::native_handle handle);

// Descriptors or handles this process holds open, to see that nothing leaks.
std::size_t open_handle_count();
// What one open mapped_file holds: the file, and on Windows the file-mapping object too.
inline constexpr std::size_t handles_per_mapped_file = on_windows ? 2 : 1;

// Whether the system takes advice on how a mapping will be read (random or in order); Windows
// has none for a view.
inline constexpr bool access_pattern_advice = !on_windows;

// What a mapping's offset is aligned to.
std::uint64_t mapping_granularity();

// The size of a page of memory, the unit in which residency is told.
std::uint64_t page_size();
// Takes the file's pages out of memory, so that a new mapping of it starts with none resident.
// Nothing to do on Windows, where residency is told of a view's own pages: a new view has none.
void drop_cached_pages(cuesift::mapped_file::native_handle handle);
// Maps length bytes of the file apart from any mapped_file, shortens the file to nothing and
// reads the mapping's last byte (POSIX only: Windows does not let a mapped file shrink).
char read_past_shrunken_end(const std::filesystem::path& path, std::uint64_t length);
// How far from a page that is read the system may bring in more pages with it, even when told
// that reads are sparse. Windows takes no such advice and reads clusters of pages; Wine maps the
// 64 KiB around a fault.
inline constexpr std::uint64_t read_along = on_windows ? 64 * 1024 : 0;

// A chain of `depth` folders named `folder` under `root` (which must not exist), with a file
// `file_name` holding `content` in the last: with enough depth, deeper than one path the system
// takes can name (PATH_MAX, MAX_PATH). Made, and taken away again, one folder at a time.
void make_deep_folders(const std::filesystem::path& root, const std::string& folder,
                       std::size_t depth, const std::string& file_name, const std::string& content);
void remove_deep_folders(const std::filesystem::path& root, const std::string& folder,
                         std::size_t depth, const std::string& file_name);

}  // namespace cuesift::testing
