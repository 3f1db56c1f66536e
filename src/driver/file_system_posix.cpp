/*
 * Answers what type a path has, which directory it leads to and what a directory holds. Paths
 * first go through reached_path, which gives the folder descriptor and remaining name that the
 * calls relative to a folder take; names from a listing are looked up against the open directory
 * instead. Both routes to a type end in type_at(), so links and missing names are treated alike.
 */
#include "driver/platform.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file/long_path.hpp"

namespace cuesift {
namespace {

// The tests look at the file type bits alone, so permissions play no part. Links need no case,
// since type_at() follows them.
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

// type_of_path for the entry `name` of an open folder, as fstatat reaches it.
std::filesystem::file_type type_at(int folder, const char* name, std::error_code& error) noexcept {
    struct stat status {};
    // Flag 0 follows links: a link to a directory counts as a directory, and a dangling one fails
    // with ENOENT and so becomes not_found.
    if (::fstatat(folder, name, &status, 0) == 0) {
        error.clear();
        return file_type_of_mode(status.st_mode);
    }
    // As std::filesystem::status: no such name, or a file where a folder was named on the way.
    if (errno == ENOENT || errno == ENOTDIR) {
        error.clear();
        return std::filesystem::file_type::not_found;
    }
    error = {errno, std::system_category()};
    return std::filesystem::file_type::none;
}

}  // namespace

std::filesystem::file_type type_of_path(const std::filesystem::path& path,
                                        std::error_code& error) noexcept {
    const reached_path reached(path, error);
    // A failure to reach the folder keeps its error; the not_found mapping of type_at() is not
    // applied to it.
    if (error) return std::filesystem::file_type::none;
    return type_at(reached.folder(), reached.rest(), error);
}

std::optional<directory_identity> identity_of(const std::filesystem::path& path) noexcept {
    std::error_code error;
    const reached_path reached(path, error);
    struct stat status {};
    if (error || ::fstatat(reached.folder(), reached.rest(), &status, 0) != 0) return std::nullopt;
    // Inode numbers repeat across file systems, so the device number has to be part of the
    // identity.
    return directory_identity{static_cast<std::uint64_t>(status.st_dev),
                              static_cast<std::uint64_t>(status.st_ino)};
}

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
    // The stream owns the descriptor only once fdopendir succeeds; until then closing it falls to
    // this constructor.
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
        // Reset before each read, because a null result with errno still 0 means the end and any
        // other value a failure.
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
    // dirfd only lends the descriptor; it stays the stream's, and closedir in the destructor
    // closes it.
    return type_at(::dirfd(state_->directory), name.c_str(), error);
}

}  // namespace cuesift
