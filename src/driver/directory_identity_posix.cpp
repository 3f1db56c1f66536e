#include "driver/directory_identity.hpp"

#include <sys/stat.h>

namespace cuesift {

std::optional<directory_identity> identity_of(const std::filesystem::path& path) noexcept {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return directory_identity{static_cast<std::uint64_t>(status.st_dev),
                              static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace cuesift
