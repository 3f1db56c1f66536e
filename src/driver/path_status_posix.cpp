/*
 * Tells the type of a path by having reached_path split it into a folder descriptor and a
 * remaining name, then asking fstatat about that name relative to the folder. A failure to reach
 * the folder ends the query early.
 */
#include "driver/path_status.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "driver/path_status_posix.hpp"
#include "file/long_path_posix.hpp"

namespace cuesift {
namespace {

std::filesystem::file_type file_type_of_mode(unsigned mode) noexcept {
    using std::filesystem::file_type;
    if (S_ISREG(mode)) return file_type::regular;
    if (S_ISDIR(mode)) return file_type::directory;
    if (S_ISCHR(mode)) return file_type::character;
    if (S_ISBLK(mode)) return file_type::block;
    if (S_ISFIFO(mode)) return file_type::fifo;
    if (S_ISSOCK(mode)) return file_type::socket;
    return file_type::unknown;
}

}  // namespace

// The zero flags make fstatat follow links, so a link whose target is gone comes back as
// not_found, and file_type_of_mode needs no symlink case.
std::filesystem::file_type type_at(int folder, const char* name, std::error_code& error) noexcept {
    struct stat status {};
    if (::fstatat(folder, name, &status, 0) == 0) {
        error.clear();
        return file_type_of_mode(status.st_mode);
    }
    // As std::filesystem::status: no such name, or a file where a folder was named on the way.
    if (errno == ENOENT || errno == ENOTDIR) {
        error.clear();
        return std::filesystem::file_type::not_found;
    }
    // Other failures, such as EACCES, keep their errno for the caller.
    error = {errno, std::system_category()};
    return std::filesystem::file_type::none;
}

std::filesystem::file_type type_of_path(const std::filesystem::path& path,
                                        std::error_code& error) noexcept {
    // Stays alive through type_at, which uses its folder and name.
    const reached_path reached(path, error);
    if (error) return std::filesystem::file_type::none;
    return type_at(reached.folder(), reached.rest(), error);
}

}  // namespace cuesift
