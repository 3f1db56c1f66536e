#include "file/mapped_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <stdexcept>
#include <utility>

#include "file/long_path.hpp"

// On POSIX the mapping handle is the address of the view: munmap needs nothing else.
namespace cuesift {
namespace {

std::uint64_t allocation_granularity() noexcept {
    static const std::uint64_t granularity = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return granularity;
}

std::error_code last_system_error() noexcept {
    return {errno, std::system_category()};
}

// A read of a mapped page that lies past the end of a file which shrank raises SIGBUS. The
// handler puts a page of zeros in its place, so the read goes on, and notes it for the mapping.
// It may only touch lock-free atomics, hence a fixed table of the live mappings' address ranges
// (the program maps one file at a time; a mapping that finds no free slot is simply not watched).
struct watched_range {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};  // 0: a free slot
    std::atomic<bool> faulted{false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the signal handler may only use lock-free atomics");

constexpr int watched_range_count = 64;
watched_range watched_ranges[watched_range_count];
std::uintptr_t handler_page_size = 0;  // sysconf is not for signal handlers: read before

watched_range* range_holding(std::uintptr_t address) noexcept {
    for (watched_range& range : watched_ranges) {
        if (address >= range.begin.load() && address < range.end.load()) return &range;
    }
    return nullptr;
}

void on_bus_error(int, siginfo_t* info, void*) {
    const int saved_errno = errno;
    // Only a fault of the process's own read has an address; a SIGBUS sent by kill has none.
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (watched_range* range = info->si_code > 0 ? range_holding(address) : nullptr) {
        void* page = reinterpret_cast<void*>(address & ~(handler_page_size - 1));
        if (::mmap(page, handler_page_size, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1,
                   0) != MAP_FAILED) {
            range->faulted.store(true);
            errno = saved_errno;
            return;  // the faulting read runs again and sees zeros
        }
    }
    // Not ours, or no page could be put there: the default action, which ends the program.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(SIGBUS, &default_action, nullptr);
    ::raise(SIGBUS);
    errno = saved_errno;
}

bool install_bus_error_handler() noexcept {
    handler_page_size = static_cast<std::uintptr_t>(allocation_granularity());
    struct sigaction action {};
    action.sa_sigaction = on_bus_error;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, nullptr) == 0;
}

// The slot now watching [begin, begin + length), or -1 when none could be had.
int watch(const void* begin, std::uint64_t length) noexcept {
    static const bool installed = install_bus_error_handler();
    if (!installed) return -1;
    for (int slot = 0; slot < watched_range_count; ++slot) {
        watched_range& range = watched_ranges[slot];
        if (range.end.load() != 0) continue;
        const auto first = reinterpret_cast<std::uintptr_t>(begin);
        range.faulted.store(false);
        range.begin.store(first);
        range.end.store(first + static_cast<std::uintptr_t>(length));  // taken from here on
        return slot;
    }
    return -1;
}

void stop_watching(int slot) noexcept {
    if (slot < 0) return;
    watched_ranges[slot].end.store(0);
    watched_ranges[slot].begin.store(0);
}

}  // namespace

mapped_file::mapped_file(const std::filesystem::path& path) {
    if (path.empty()) throw std::system_error(std::make_error_code(std::errc::invalid_argument));
    std::error_code reach_error;
    const reached_path reached(path, reach_error);
    if (reach_error) throw std::system_error(reach_error);
    // Without O_NONBLOCK a FIFO would wait here for a writer; its mapping then fails.
    const int file_handle =
        ::openat(reached.folder(), reached.rest(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file_handle < 0) throw std::system_error(last_system_error());
    std::error_code error;
    map(file_handle, 0, 0, error);
    if (error) {
        ::close(file_handle);
        throw std::system_error(error);
    }
    owns_file_handle_ = true;
}

void mapped_file::map(native_handle file_handle, std::uint64_t offset, std::uint64_t length,
                      std::error_code& error) noexcept {
    error.clear();
    if (file_handle < 0 || file_handle > INT_MAX) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return;
    }
    const int descriptor = static_cast<int>(file_handle);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        error = last_system_error();
        return;
    }
    // Linux opens a directory and only its mapping fails (ENODEV); say what is really wrong.
    if (S_ISDIR(status.st_mode)) {
        error = {EISDIR, std::system_category()};
        return;
    }
    const auto file_size = static_cast<std::uint64_t>(status.st_size);
    if (offset > file_size || length > file_size - offset) {
        error = std::make_error_code(std::errc::invalid_argument);
        return;
    }
    if (length == 0) length = file_size - offset;
    const std::uint64_t aligned_offset = offset - offset % allocation_granularity();
    const std::uint64_t prefix = offset - aligned_offset;
    // A zero-byte view cannot be mapped: mmap reports EINVAL, as for an empty file.
    void* view = ::mmap(nullptr, static_cast<std::size_t>(prefix + length), PROT_READ, MAP_SHARED,
                        descriptor, static_cast<off_t>(aligned_offset));
    if (view == MAP_FAILED) {
        error = last_system_error();
        return;
    }
    unmap();
    data_ = static_cast<const std::uint8_t*>(view) + prefix;
    size_ = length;
    mapped_length_ = prefix + length;
    file_offset_ = offset;
    file_handle_ = file_handle;
    mapping_handle_ = reinterpret_cast<native_handle>(view);
    watch_slot_ = watch(view, mapped_length_);
}

void mapped_file::release() noexcept {
    stop_watching(watch_slot_);
    if (mapping_handle_ != invalid_handle) {
        ::munmap(reinterpret_cast<void*>(mapping_handle_), static_cast<std::size_t>(mapped_length_));
    }
    if (owns_file_handle_) ::close(static_cast<int>(file_handle_));
}

bool mapped_file::read_past_end() const noexcept {
    return watch_slot_ >= 0 && watched_ranges[watch_slot_].faulted.load();
}

std::size_t mapped_file::read_at(native_handle file, std::uint64_t offset, std::uint8_t* into,
                                 std::size_t length) noexcept {
    for (;;) {
        const ssize_t got = ::pread(static_cast<int>(file), into, length, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
}

// Advice is given for whole pages: the first is the page that holds the range's first byte.
namespace {

bool advise_view(mapped_file::native_handle view, std::uint64_t view_offset, std::uint64_t length,
                 int advice) noexcept {
    if (view == mapped_file::invalid_handle) return false;
    const std::uint64_t aligned_offset = view_offset - view_offset % allocation_granularity();
    return ::madvise(reinterpret_cast<std::uint8_t*>(view) + aligned_offset,
                     static_cast<std::size_t>(view_offset + length - aligned_offset), advice) == 0;
}

}  // namespace

// The advice goes to the mapping and to the file's reads (copy) alike.
bool mapped_file::advise_random() const noexcept {
    return advise_view(mapping_handle_, 0, mapped_length_, MADV_RANDOM) &&
           ::posix_fadvise(static_cast<int>(file_handle_), 0, 0, POSIX_FADV_RANDOM) == 0;
}

bool mapped_file::advise_normal() const noexcept {
    return advise_view(mapping_handle_, 0, mapped_length_, MADV_NORMAL) &&
           ::posix_fadvise(static_cast<int>(file_handle_), 0, 0, POSIX_FADV_NORMAL) == 0;
}

bool mapped_file::will_need(std::uint64_t offset, std::uint64_t length) const noexcept {
    if (offset >= size_) return false;
    // The view starts at a page boundary, mapped_length_ - size_ bytes before the first byte.
    return advise_view(mapping_handle_, mapped_length_ - size_ + offset,
                       std::min(length, size_ - offset), MADV_WILLNEED);
}

bool mapped_file::resident(std::uint64_t offset, std::uint64_t length) const noexcept {
    if (mapping_handle_ == invalid_handle || offset >= size_) return false;
    length = std::min(length, size_ - offset);
    const std::uint64_t page = allocation_granularity();
    const std::uint64_t first = (mapped_length_ - size_ + offset) / page;
    const std::uint64_t end = (mapped_length_ - size_ + offset + length + page - 1) / page;
    auto* const view = reinterpret_cast<std::uint8_t*>(mapping_handle_);
    unsigned char pages[64];
    for (std::uint64_t at = first; at < end; at += sizeof pages) {
        const std::uint64_t count = std::min<std::uint64_t>(sizeof pages, end - at);
        if (::mincore(view + at * page, static_cast<std::size_t>(count * page), pages) != 0) {
            return false;
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            if ((pages[i] & 1) == 0) return false;
        }
    }
    return true;
}

}  // namespace cuesift
