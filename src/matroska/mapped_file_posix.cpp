/*
 * Maps a byte range of a file read-only into memory and gives the kernel hints about its pages.
 * map() checks the request, maps from a page boundary and replaces the old view only once the new
 * one exists; the path constructor opens the file itself and takes over closing it. data_ and
 * size_ describe the range asked for, while mapped_length_ also counts the bytes between the page
 * boundary and data_. The advice and residency calls use that difference to turn a caller's offset
 * into one within the view.
 */
#include "matroska/mapped_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

// On POSIX the mapping handle is the address of the view: munmap needs nothing else.
namespace matroska {
namespace {

std::uint64_t allocation_granularity() noexcept {
    // mmap takes file offsets, and madvise and mincore take addresses, only at multiples of the
    // page size.
    static const std::uint64_t granularity = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return granularity;
}

std::error_code last_system_error() noexcept {
    return {errno, std::system_category()};
}

}  // namespace

mapped_file::mapped_file(const std::filesystem::path& path) {
    if (path.empty()) throw std::system_error(std::make_error_code(std::errc::invalid_argument));
    const int file_handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file_handle < 0) throw std::system_error(last_system_error());
    std::error_code error;
    map(file_handle, 0, 0, error);
    // A constructor that throws gets no destructor call, so the handle is closed here.
    if (error) {
        ::close(file_handle);
        throw std::system_error(error);
    }
    // Set after map(), which marks every handle it is given as the caller's.
    owns_file_handle_ = true;
}

mapped_file::mapped_file(mapped_file&& other) noexcept { take(other); }

mapped_file& mapped_file::operator=(mapped_file&& other) noexcept {
    if (this != &other) {
        // take() overwrites the members without releasing what they hold, so the old view goes
        // first.
        unmap();
        take(other);
    }
    return *this;
}

void mapped_file::take(mapped_file& other) noexcept {
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_length_ = std::exchange(other.mapped_length_, 0);
    file_handle_ = std::exchange(other.file_handle_, invalid_handle);
    mapping_handle_ = std::exchange(other.mapping_handle_, invalid_handle);
    owns_file_handle_ = std::exchange(other.owns_file_handle_, false);
}

void mapped_file::map(int file_handle, std::uint64_t offset, std::uint64_t length,
                      std::error_code& error) noexcept {
    error.clear();
    if (file_handle < 0) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return;
    }
    struct stat status {};
    if (::fstat(file_handle, &status) != 0) {
        error = last_system_error();
        return;
    }
    // Linux opens a directory and only its mapping fails (ENODEV); say what is really wrong.
    if (S_ISDIR(status.st_mode)) {
        error = {EISDIR, std::system_category()};
        return;
    }
    const auto file_size = static_cast<std::uint64_t>(status.st_size);
    // Subtracting, once offset is known to fit, avoids the overflow that offset + length could
    // have.
    if (offset > file_size || length > file_size - offset) {
        error = std::make_error_code(std::errc::invalid_argument);
        return;
    }
    // A length of 0 asks for everything from offset to the end of the file.
    if (length == 0) length = file_size - offset;
    // With 4096-byte pages, offset 5000 and length 100 map 1004 bytes from 4096, and data_ starts
    // 904 bytes into the view.
    const std::uint64_t aligned_offset = offset - offset % allocation_granularity();
    const std::uint64_t prefix = offset - aligned_offset;
    // A zero-byte view cannot be mapped: mmap reports EINVAL, as for an empty file.
    void* view = ::mmap(nullptr, static_cast<std::size_t>(prefix + length), PROT_READ, MAP_SHARED,
                        file_handle, static_cast<off_t>(aligned_offset));
    if (view == MAP_FAILED) {
        error = last_system_error();
        return;
    }
    // No member changes before this point, so a failed call leaves the earlier view usable.
    unmap();
    data_ = static_cast<const std::uint8_t*>(view) + prefix;
    size_ = length;
    mapped_length_ = prefix + length;
    file_handle_ = file_handle;
    mapping_handle_ = reinterpret_cast<native_handle>(view);
    owns_file_handle_ = false;
}

void mapped_file::unmap() noexcept {
    if (file_handle_ == invalid_handle) return;
    if (mapping_handle_ != invalid_handle) {
        ::munmap(reinterpret_cast<void*>(mapping_handle_), static_cast<std::size_t>(mapped_length_));
    }
    // A handle passed to map() by a caller stays open; only one opened by the path constructor is
    // closed.
    if (owns_file_handle_) ::close(static_cast<int>(file_handle_));
    data_ = nullptr;
    size_ = 0;
    mapped_length_ = 0;
    file_handle_ = invalid_handle;
    mapping_handle_ = invalid_handle;
    owns_file_handle_ = false;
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

bool mapped_file::advise_random() const noexcept {
    return advise_view(mapping_handle_, 0, mapped_length_, MADV_RANDOM);
}

bool mapped_file::advise_normal() const noexcept {
    return advise_view(mapping_handle_, 0, mapped_length_, MADV_NORMAL);
}

// A range running past the end is cut to it; one starting there or beyond gives false.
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
    // Pages are numbered from the view's start, end being one past the last. With 4096-byte pages
    // and 904 bytes before data_, offset 4000 and length 5000 cover view bytes 4904 to 9904, so
    // first is 1 and end is 3.
    const std::uint64_t first = (mapped_length_ - size_ + offset) / page;
    const std::uint64_t end = (mapped_length_ - size_ + offset + length + page - 1) / page;
    auto* const view = reinterpret_cast<std::uint8_t*>(mapping_handle_);
    unsigned char pages[64];
    // mincore writes one byte per page, so long ranges are asked about 64 pages at a time.
    for (std::uint64_t at = first; at < end; at += sizeof pages) {
        const std::uint64_t count = std::min<std::uint64_t>(sizeof pages, end - at);
        if (::mincore(view + at * page, static_cast<std::size_t>(count * page), pages) != 0) {
            return false;
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            // The lowest bit tells whether the page is in memory; one absent page settles the
            // answer.
            if ((pages[i] & 1) == 0) return false;
        }
    }
    return true;
}

}  // namespace matroska
