/*
 * Tells directories apart by the device and inode numbers of what a path leads to, links followed,
 * so two paths to one directory give the same pair.
 */
#include "driver/directory_identity.hpp"

#include <sys/stat.h>

#include "file/long_path_posix.hpp"

namespace cuesift {

std::optional<directory_identity> identity_of(const std::filesystem::path& path) noexcept {
    std::error_code error;
    const reached_path reached(path, error);
    struct stat status {};
    if (error || ::fstatat(reached.folder(), reached.rest(), &status, 0) != 0) return std::nullopt;
    return directory_identity{static_cast<std::uint64_t>(status.st_dev),
                              static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace cuesift
