#include "driver/directory_identity.hpp"

#include <windows.h>

#include <string>

#include "file/long_path_windows.hpp"

namespace cuesift {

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

}  // namespace cuesift
