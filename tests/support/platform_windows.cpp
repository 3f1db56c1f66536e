/*
 * Answers the same questions through the Win32 API, with failures thrown as the GetLastError code
 * in the system category. Requests that make no sense on Windows throw std::logic_error or return
 * a fixed answer. The deep-folder helpers share one list of full paths, walked forwards to create
 * and backwards to remove, and native files are HANDLE values carried in native_handle by a cast.
 */
#include "support/platform.hpp"

#include <windows.h>

#include <stdexcept>
#include <system_error>
#include <vector>

namespace cuesift::testing {

// CreateFileW refuses a directory without backup semantics, and an empty file gets no mapping.
const system_errors expected_errors{ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_FILE_INVALID,
                                    ERROR_CANT_RESOLVE_FILENAME, ERROR_ACCESS_DENIED,
                                    ERROR_INVALID_HANDLE, ERROR_DISK_FULL};

void make_fifo(const std::filesystem::path&) {
    throw std::logic_error("Windows has no FIFOs in its file system");
}

bool give_up_root() { return false; }

char read_past_shrunken_end(const std::filesystem::path&, std::uint64_t) {
    throw std::logic_error("Windows does not let a mapped file shrink");
}

const int broken_pipe_shell_status = -1;  // no signals, no shell

namespace {

// GetLastError is read here, so the failing call must be the last one made before check.
void check(bool done, const char* call) {
    if (!done) throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), call);
}

// The \\?\ form of each folder of the chain, from the shallowest.
std::vector<std::wstring> deep_chain(const std::filesystem::path& root, const std::string& folder,
                                     std::size_t depth) {
    // The prefix lifts the MAX_PATH limit but also turns off path normalisation, so the root must
    // already be absolute and use backslashes only.
    std::wstring path = LR"(\\?\)" + std::filesystem::absolute(root).make_preferred().wstring();
    const std::wstring name = std::filesystem::path(folder).wstring();
    std::vector<std::wstring> chain{path};
    // The path grows in place and a copy is kept at each level. Root C:\t, folder d and depth 2
    // give C:\t, C:\t\d and C:\t\d\d, each with the prefix: depth + 1 entries, so back() exists
    // even for depth 0.
    for (std::size_t level = 0; level < depth; ++level) chain.push_back(path += L"\\" + name);
    return chain;
}

}  // namespace

void make_deep_folders(const std::filesystem::path& root, const std::string& folder,
                       std::size_t depth, const std::string& file_name, const std::string& content) {
    const std::vector<std::wstring> chain = deep_chain(root, folder, depth);
    // Parents come first in the chain, as CreateDirectoryW makes only the last folder of a path.
    for (const std::wstring& path : chain) check(::CreateDirectoryW(path.c_str(), nullptr), "CreateDirectoryW");
    const std::wstring file_path = chain.back() + L"\\" + std::filesystem::path(file_name).wstring();
    // CREATE_NEW fails when the file already exists, so nothing is overwritten.
    const HANDLE file = ::CreateFileW(file_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    check(file != INVALID_HANDLE_VALUE, "CreateFileW");
    DWORD written = 0;
    const bool done = ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written,
                                  nullptr) && written == content.size();
    ::CloseHandle(file);
    check(done, "WriteFile");
}

void remove_deep_folders(const std::filesystem::path& root, const std::string& folder,
                         std::size_t depth, const std::string& file_name) {
    const std::vector<std::wstring> chain = deep_chain(root, folder, depth);
    const std::wstring file_path = chain.back() + L"\\" + std::filesystem::path(file_name).wstring();
    check(::DeleteFileW(file_path.c_str()), "DeleteFileW");
    // Deepest first, because RemoveDirectoryW takes only an empty folder; the root, first in the
    // chain, goes last.
    for (auto path = chain.rbegin(); path != chain.rend(); ++path) {
        check(::RemoveDirectoryW(path->c_str()), "RemoveDirectoryW");
    }
}

std::string system_text(int code) { return std::error_code(code, std::system_category()).message(); }

namespace {

HANDLE handle_of(cuesift::mapped_file::native_handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

cuesift::mapped_file::native_handle open_native_file(const std::filesystem::path& path) {
    // While this handle is open, others may open the file to read, but not to write or delete it.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateFileW");
    }
    return reinterpret_cast<cuesift::mapped_file::native_handle>(handle);
}

void close_native_file(cuesift::mapped_file::native_handle handle) {
    ::CloseHandle(handle_of(handle));
}

bool native_file_is_open(cuesift::mapped_file::native_handle handle) {
    DWORD flags = 0;
    // The query fails for a value that names no open handle; the flags themselves are not used.
    return ::GetHandleInformation(handle_of(handle), &flags) != 0;
}

// Every handle value that names an open handle, probed one by one: Wine does not answer
// GetProcessHandleCount. Handles are multiples of four, and a test process has few.
std::size_t open_handle_count() {
    std::size_t count = 0;
    // Probes 4 to 65532, which is 16383 values; a handle above that range would not be counted.
    for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

std::uint64_t mapping_granularity() {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    // A view's offset must be a multiple of the allocation granularity, which is coarser than a
    // page: typically 64 KiB against 4 KiB.
    return info.dwAllocationGranularity;
}

std::uint64_t page_size() {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return info.dwPageSize;
}

void drop_cached_pages(cuesift::mapped_file::native_handle) {}

}  // namespace cuesift::testing
