/*
 * Answers the platform questions with POSIX calls; where a failure is checked, it is thrown as a
 * std::system_error naming the call. The deep-folder helpers hold one directory descriptor and
 * move it a folder at a time, so the system is given no path longer than the root or a single
 * name. Native files are plain descriptors, converted to native_handle on the way out and cast
 * back to int on the way in.
 */
#include "support/platform.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <system_error>

namespace cuesift::testing {

// The values follow the field order of system_errors, so a new field needs its code at the same
// position here.
const system_errors expected_errors{ENOENT, EISDIR, EINVAL, ELOOP, EACCES, EBADF, ENOSPC};

void make_fifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::system_error(errno, std::system_category(), "mkfifo");
}

// A process that is not root is left as it is, which counts as success. The group changes first,
// because after setuid the process no longer has the right to change it.
bool give_up_root() {
    // 65534: nobody and nogroup.
    return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
}

// SIGPIPE is 13 on Linux, which gives 141.
const int broken_pipe_shell_status = 128 + SIGPIPE;

namespace {

void check(bool done, const char* call) {
    if (!done) throw std::system_error(errno, std::system_category(), call);
}

// The folder `name` of `folder`, opened in its place.
void step_into(int& folder, const char* name) {
    // The name is looked up from the open outer folder, which can therefore close only afterwards.
    const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(inner >= 0, "openat");
    ::close(folder);
    folder = inner;
}

}  // namespace

void make_deep_folders(const std::filesystem::path& root, const std::string& folder,
                       std::size_t depth, const std::string& file_name, const std::string& content) {
    check(::mkdir(root.c_str(), 0700) == 0, "mkdir");
    int at = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(at >= 0, "open");
    for (std::size_t level = 0; level < depth; ++level) {
        check(::mkdirat(at, folder.c_str(), 0700) == 0, "mkdirat");
        step_into(at, folder.c_str());
    }
    const int file = ::openat(at, file_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ::close(at);
    check(file >= 0, "openat");
    const bool written = ::write(file, content.data(), content.size()) ==
                         static_cast<ssize_t>(content.size());
    ::close(file);
    check(written, "write");
}

void remove_deep_folders(const std::filesystem::path& root, const std::string& folder,
                         std::size_t depth, const std::string& file_name) {
    int at = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(at >= 0, "open");
    for (std::size_t level = 0; level < depth; ++level) step_into(at, folder.c_str());
    check(::unlinkat(at, file_name.c_str(), 0) == 0, "unlinkat");
    // The folder just left is empty by now, so its parent can remove it. With depth 2: up to
    // root/folder and remove the inner one, up to root and remove the outer one.
    for (std::size_t level = 0; level < depth; ++level) {
        step_into(at, "..");
        check(::unlinkat(at, folder.c_str(), AT_REMOVEDIR) == 0, "unlinkat");
    }
    ::close(at);
    check(::rmdir(root.c_str()) == 0, "rmdir");
}

std::string system_text(int code) { return std::error_code(code, std::system_category()).message(); }

cuesift::mapped_file::native_handle open_native_file(const std::filesystem::path& path) {
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) throw std::system_error(errno, std::system_category(), "open");
    return handle;
}

void close_native_file(cuesift::mapped_file::native_handle handle) {
    ::close(static_cast<int>(handle));
}

bool native_file_is_open(cuesift::mapped_file::native_handle handle) {
    return ::fcntl(static_cast<int>(handle), F_GETFD) != -1;
}

// The listing itself holds a descriptor open and is counted too, so compare two counts rather than
// reading one as exact.
std::size_t open_handle_count() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator()));
}

std::uint64_t mapping_granularity() { return page_size(); }

std::uint64_t page_size() { return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)); }

void drop_cached_pages(cuesift::mapped_file::native_handle handle) {
    const int descriptor = static_cast<int>(handle);
    if (::fsync(descriptor) != 0) throw std::system_error(errno, std::system_category(), "fsync");
    // Only clean pages are dropped, hence the fsync.
    const int error = ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    // posix_fadvise returns the error number and does not set errno.
    if (error != 0) throw std::system_error(error, std::system_category(), "posix_fadvise");
}

char read_past_shrunken_end(const std::filesystem::path& path, std::uint64_t length) {
    const auto handle = static_cast<int>(open_native_file(path));
    const auto size = static_cast<std::size_t>(length);
    const void* view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, handle, 0);
    if (view == MAP_FAILED) throw std::system_error(errno, std::system_category(), "mmap");
    std::filesystem::resize_file(path, 0);
    // The mapping keeps its size although the file now has none, so touching a page past the end
    // raises SIGBUS. The volatile access keeps the compiler from dropping the read; length must be
    // at least 1.
    return static_cast<const volatile char*>(view)[size - 1];
}

}  // namespace cuesift::testing
