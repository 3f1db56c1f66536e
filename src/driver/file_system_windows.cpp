#include "driver/platform.hpp"

#include <windows.h>

#include <string>

#include "file/long_path.hpp"

namespace cuesift {
namespace {

// What Windows answers for a path that leads nowhere: no such file, no such folder on the way,
// no such network share, or a name that no file can have.
bool means_not_found(DWORD error) noexcept {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_BAD_NETPATH || error == ERROR_INVALID_NAME;
}

std::filesystem::file_type type_of_attributes(DWORD attributes) noexcept {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? std::filesystem::file_type::directory
                                                         : std::filesystem::file_type::regular;
}

std::filesystem::file_type failure(DWORD code, std::error_code& error) noexcept {
    if (means_not_found(code)) {
        error.clear();
        return std::filesystem::file_type::not_found;
    }
    error = std::error_code(static_cast<int>(code), std::system_category());
    return std::filesystem::file_type::none;
}

std::error_code last_system_error() {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

bool is_dot_or_dot_dot(const wchar_t* name) {
    return std::wstring_view(name) == L"." || std::wstring_view(name) == L"..";
}

}  // namespace

std::filesystem::file_type type_of_path(const std::filesystem::path& path,
                                        std::error_code& error) noexcept {
    // The attributes come without opening the file, so a file another program holds open
    // exclusively still has a type.
    const std::wstring reached = system_path(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(reached.c_str(), GetFileExInfoStandard, &data)) {
        return failure(::GetLastError(), error);
    }
    error.clear();
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return type_of_attributes(data.dwFileAttributes);
    }
    // A reparse point (a symbolic link, a junction) is followed by opening what it leads to;
    // backup semantics let a directory open too.
    const HANDLE target =
        ::CreateFileW(reached.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE) return failure(::GetLastError(), error);
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = ::GetFileInformationByHandle(target, &information) != 0;
    const DWORD code = known ? 0 : ::GetLastError();
    ::CloseHandle(target);
    if (!known) return failure(code, error);
    return type_of_attributes(information.dwFileAttributes);
}

std::optional<directory_identity> identity_of(const std::filesystem::path& path) noexcept {
    const std::wstring reached = system_path(path);
    // A directory opens only with backup semantics; opening without FILE_FLAG_OPEN_REPARSE_POINT
    // follows links and junctions to the directory they lead to.
    const HANDLE handle =
        ::CreateFileW(reached.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
    ::CloseHandle(handle);
    if (!known) return std::nullopt;
    return directory_identity{
        information.dwVolumeSerialNumber,
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

struct directory_listing::state {
    std::filesystem::path directory;
    HANDLE search = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    bool found_waiting = false;  // the entry FindFirstFileExW gave, not yet handed out
};

directory_listing::directory_listing(const std::filesystem::path& path, std::error_code& error)
    : state_(std::make_unique<state>()) {
    error.clear();
    state_->directory = path;
    const std::wstring pattern = system_path(path / L"*");
    state_->search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &state_->found,
                                        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (state_->search != INVALID_HANDLE_VALUE) {
        state_->found_waiting = true;
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {  // that one: a folder without entries
        error = last_system_error();
    }
}

directory_listing::~directory_listing() {
    if (state_->search != INVALID_HANDLE_VALUE) ::FindClose(state_->search);
}

bool directory_listing::next(std::filesystem::path& name, std::error_code& error) {
    error.clear();
    if (state_->search == INVALID_HANDLE_VALUE) return false;
    for (;;) {
        if (!state_->found_waiting && !::FindNextFileW(state_->search, &state_->found)) {
            if (::GetLastError() != ERROR_NO_MORE_FILES) error = last_system_error();
            return false;
        }
        state_->found_waiting = false;
        if (is_dot_or_dot_dot(state_->found.cFileName)) continue;
        name = state_->found.cFileName;
        return true;
    }
}

std::filesystem::file_type directory_listing::type_of(const std::filesystem::path& name,
                                                      std::error_code& error) const noexcept {
    return type_of_path(state_->directory / name, error);
}

}  // namespace cuesift
