/*
 * Builds the identity from one fstatat call, without opening the file itself; any failure gives
 * nullopt.
 */
#include "file/file_identity.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <system_error>

#include "file/long_path.hpp"

namespace cuesift {

std::optional<file_identity> file_identity_of(const std::filesystem::path& path) noexcept {
    std::error_code reach_error;
    const reached_path reached(path, reach_error);
    if (reach_error) return std::nullopt;
    struct stat status {};
    // Flags of 0 follow a symbolic link, so the identity is its target's.
    if (::fstatat(reached.folder(), reached.rest(), &status, 0) != 0) return std::nullopt;
    // The seconds are widened before the multiplication: 2 s and 5 ns give 2,000,000,005.
    return file_identity{static_cast<std::uint64_t>(status.st_size),
                         static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                             status.st_mtim.tv_nsec,
                         static_cast<std::uint64_t>(status.st_dev),
                         static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace cuesift
