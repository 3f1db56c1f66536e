#include "file/long_path.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <string_view>

namespace cuesift {
namespace {

// Folders passed through are only searched, never read: O_PATH where the system has it, so a
// folder that may be entered but not listed is passed through as the kernel's own walk would.
#ifdef O_PATH
constexpr int pass_through = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int pass_through = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

}  // namespace

reached_path::reached_path(const std::filesystem::path& path, std::error_code& error) noexcept
    : folder_(AT_FDCWD), rest_(path.c_str()) {
    error.clear();
    const std::string_view text = path.native();
    std::size_t start = 0;
    while (text.size() - start >= PATH_MAX) {
        // The longest piece that ends at a separator and fits; "/" alone for an absolute path's
        // root. A name is at most NAME_MAX bytes, so a separator is always found.
        const std::size_t cut = text.rfind('/', start + PATH_MAX - 2);
        if (cut == std::string_view::npos || cut < start) {
            error = std::make_error_code(std::errc::filename_too_long);
            return;
        }
        const std::string piece(cut == 0 ? text.substr(0, 1) : text.substr(start, cut - start));
        const int next = ::openat(folder_, piece.c_str(), pass_through);
        if (next < 0) {
            error = {errno, std::system_category()};
            return;
        }
        if (folder_ != AT_FDCWD) ::close(folder_);
        folder_ = next;
        start = cut + 1;
        while (start < text.size() && text[start] == '/') ++start;  // a//b is a/b
    }
    // A long path ending in separators leaves nothing after the last piece: that folder itself.
    rest_ = start < text.size() ? path.c_str() + start : ".";
}

reached_path::~reached_path() {
    if (folder_ != AT_FDCWD) ::close(folder_);
}

}  // namespace cuesift
