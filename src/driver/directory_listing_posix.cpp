/*
 * Lists a directory through one open stream: the constructor opens it, next() steps through it and
 * type_of() looks names up relative to its descriptor. After a failed open the stream stays null,
 * which next() treats as an empty listing.
 */
#include "driver/directory_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driver/path_status_posix.hpp"
#include "file/long_path_posix.hpp"

namespace cuesift {

struct directory_listing::state {
    DIR* directory = nullptr;
};

directory_listing::directory_listing(const std::filesystem::path& path, std::error_code& error)
    : state_(std::make_unique<state>()) {
    const reached_path reached(path, error);
    if (error) return;
    const int handle = ::openat(reached.folder(), reached.rest(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) {
        error = {errno, std::system_category()};
        return;
    }
    state_->directory = ::fdopendir(handle);
    // Only a successful fdopendir takes over the descriptor, so on failure it is closed here,
    // after errno is saved, since close may change it.
    if (!state_->directory) {
        error = {errno, std::system_category()};
        ::close(handle);
    }
}

directory_listing::~directory_listing() {
    if (state_->directory) ::closedir(state_->directory);
}

bool directory_listing::next(std::filesystem::path& name, std::error_code& error) {
    error.clear();
    if (!state_->directory) return false;
    for (;;) {
        // readdir returns null both at the end and on failure, and sets errno only on failure, so
        // a zeroed errno tells the two apart.
        errno = 0;
        const dirent* found = ::readdir(state_->directory);
        if (!found) {
            if (errno != 0) error = {errno, std::system_category()};
            return false;
        }
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0) continue;
        name = found->d_name;
        return true;
    }
}

std::filesystem::file_type directory_listing::type_of(const std::filesystem::path& name,
                                                      std::error_code& error) const noexcept {
    return type_at(::dirfd(state_->directory), name.c_str(), error);
}

}  // namespace cuesift
