#include "file/file_identity.hpp"

#include <windows.h>

#include "file/long_path.hpp"

namespace cuesift {

std::optional<file_identity> file_identity_of(const std::filesystem::path& path) noexcept {
    std::wstring name;
    try {
        name = system_path(path);
    } catch (...) {
        return std::nullopt;
    }
    // No access asked: the attributes and the file id are readable even where reading is not.
    const HANDLE file = ::CreateFileW(name.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool told = ::GetFileInformationByHandle(file, &information) != 0;
    ::CloseHandle(file);
    if (!told) return std::nullopt;
    const auto join = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    // FILETIME counts 100-nanosecond intervals from 1601, too many for nanoseconds in 64 bits:
    // counted from 1970 instead, as POSIX does.
    constexpr std::uint64_t from_1601_to_1970 = 116'444'736'000'000'000;
    const std::uint64_t written =
        join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime) -
        from_1601_to_1970;
    return file_identity{join(information.nFileSizeHigh, information.nFileSizeLow),
                         static_cast<std::int64_t>(written * 100),
                         information.dwVolumeSerialNumber,
                         join(information.nFileIndexHigh, information.nFileIndexLow)};
}

}  // namespace cuesift
