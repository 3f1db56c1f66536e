#include "file/mapped_file.hpp"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "file/long_path.hpp"

// On Windows the mapping handle is the file-mapping object; the view's start is found again from
// data and the alignment prefix.
namespace cuesift {
namespace {

HANDLE handle_of(mapped_file::native_handle handle) noexcept {
    return reinterpret_cast<HANDLE>(handle);
}

mapped_file::native_handle native(HANDLE handle) noexcept {
    return reinterpret_cast<mapped_file::native_handle>(handle);
}

// Views must start at a multiple of this, which is coarser than a page.
std::uint64_t allocation_granularity() noexcept {
    static const std::uint64_t granularity = [] {
        SYSTEM_INFO info;
        ::GetSystemInfo(&info);
        return static_cast<std::uint64_t>(info.dwAllocationGranularity);
    }();
    return granularity;
}

// The unit in which the working set is told.
std::uint64_t page_size() noexcept {
    static const std::uint64_t size = [] {
        SYSTEM_INFO info;
        ::GetSystemInfo(&info);
        return static_cast<std::uint64_t>(info.dwPageSize);
    }();
    return size;
}

std::error_code last_system_error() noexcept {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

DWORD high_half(std::uint64_t value) noexcept { return static_cast<DWORD>(value >> 32); }
DWORD low_half(std::uint64_t value) noexcept { return static_cast<DWORD>(value & 0xFFFF'FFFFu); }

}  // namespace

mapped_file::mapped_file(const std::filesystem::path& path) {
    if (path.empty()) throw std::system_error(std::make_error_code(std::errc::invalid_argument));
    // Others may go on reading and writing the file while it is searched.
    const HANDLE file_handle =
        ::CreateFileW(system_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_handle == INVALID_HANDLE_VALUE) throw std::system_error(last_system_error());
    std::error_code error;
    map(native(file_handle), 0, 0, error);
    if (error) {
        ::CloseHandle(file_handle);
        throw std::system_error(error);
    }
    owns_file_handle_ = true;
}

void mapped_file::map(native_handle file_handle, std::uint64_t offset, std::uint64_t length,
                      std::error_code& error) noexcept {
    error.clear();
    if (file_handle == invalid_handle) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return;
    }
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(handle_of(file_handle), &size)) {
        error = last_system_error();
        return;
    }
    const auto file_size = static_cast<std::uint64_t>(size.QuadPart);
    if (offset > file_size || length > file_size - offset) {
        error = std::make_error_code(std::errc::invalid_argument);
        return;
    }
    if (length == 0) length = file_size - offset;
    const std::uint64_t aligned_offset = offset - offset % allocation_granularity();
    const std::uint64_t prefix = offset - aligned_offset;
    const std::uint64_t mapping_size = offset + length;
    // A file of zero bytes gets no mapping object: the call fails with ERROR_FILE_INVALID.
    const HANDLE mapping = ::CreateFileMappingA(handle_of(file_handle), nullptr, PAGE_READONLY,
                                                high_half(mapping_size), low_half(mapping_size),
                                                nullptr);
    if (mapping == nullptr) {
        error = last_system_error();
        return;
    }
    const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, high_half(aligned_offset),
                                       low_half(aligned_offset), static_cast<SIZE_T>(prefix + length));
    if (view == nullptr) {
        error = last_system_error();
        ::CloseHandle(mapping);
        return;
    }
    unmap();
    data_ = static_cast<const std::uint8_t*>(view) + prefix;
    size_ = length;
    mapped_length_ = prefix + length;
    file_offset_ = offset;
    file_handle_ = file_handle;
    mapping_handle_ = native(mapping);
}

void mapped_file::release() noexcept {
    if (mapping_handle_ != invalid_handle) {
        const std::uint8_t* view = data_ == nullptr ? nullptr : data_ - (mapped_length_ - size_);
        ::UnmapViewOfFile(view);
        ::CloseHandle(handle_of(mapping_handle_));
    }
    if (owns_file_handle_) ::CloseHandle(handle_of(file_handle_));
}

// Windows refuses to shorten a file while a view of it exists (ERROR_USER_MAPPED_FILE), so what
// was mapped stays the file's.
bool mapped_file::read_past_end() const noexcept { return false; }

// The offset is given with each read, as pread takes it; the file's own position is not relied on.
std::size_t mapped_file::read_at(native_handle file, std::uint64_t offset, std::uint8_t* into,
                                 std::size_t length) noexcept {
    OVERLAPPED at{};
    at.Offset = low_half(offset);
    at.OffsetHigh = high_half(offset);
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(length, 0x4000'0000));
    DWORD got = 0;
    if (!::ReadFile(handle_of(file), into, asked, &got, &at)) return 0;
    return got;
}

// Windows takes no advice on how a view will be read: the access hints of CreateFileW steer the
// cache's reading of the file, not the faults of a mapping.
bool mapped_file::advise_random() const noexcept { return false; }

bool mapped_file::advise_normal() const noexcept { return false; }

bool mapped_file::will_need(std::uint64_t offset, std::uint64_t length) const noexcept {
    if (offset >= size_) return false;
    WIN32_MEMORY_RANGE_ENTRY range{const_cast<std::uint8_t*>(data_ + offset),
                                   static_cast<SIZE_T>(std::min(length, size_ - offset))};
    return ::PrefetchVirtualMemory(::GetCurrentProcess(), 1, &range, 0) != 0;
}

// Windows does not tell which pages of a file its cache holds, only which pages of a view are in
// this process's working set; those are in memory for certain. A cached page the view has not
// touched yet reads as absent and is asked for again, which costs little.
bool mapped_file::resident(std::uint64_t offset, std::uint64_t length) const noexcept {
    if (data_ == nullptr || offset >= size_) return false;
    length = std::min(length, size_ - offset);
    const std::uint64_t page = page_size();
    const auto start = reinterpret_cast<std::uintptr_t>(data_ + offset);
    const std::uintptr_t end = start + static_cast<std::uintptr_t>(length);
    PSAPI_WORKING_SET_EX_INFORMATION pages[64];
    for (std::uintptr_t at = start - start % page; at < end;) {
        DWORD count = 0;
        for (; count < std::size(pages) && at < end; ++count, at += page) {
            pages[count].VirtualAddress = reinterpret_cast<void*>(at);
        }
        if (!::QueryWorkingSetEx(::GetCurrentProcess(), pages, count * sizeof pages[0])) return false;
        for (DWORD i = 0; i < count; ++i) {
            if (!pages[i].VirtualAttributes.Valid) return false;
        }
    }
    return true;
}

}  // namespace cuesift
