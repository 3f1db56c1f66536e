#include "driver/path_status.hpp"

#include <windows.h>

#include <string>

#include "file/long_path_windows.hpp"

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

}  // namespace cuesift
