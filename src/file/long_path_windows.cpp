#include "file/long_path.hpp"

#include <windows.h>

#include <string_view>

namespace cuesift {

std::wstring system_path(const std::filesystem::path& path) {
    const std::wstring& given = path.native();
    // CreateDirectoryW stops 12 characters short of MAX_PATH (room for an 8.3 name), and a
    // listing appends \* to its folder: keep clear of both.
    constexpr std::size_t longest_plain = MAX_PATH - 16;
    if (given.size() <= longest_plain || given.starts_with(LR"(\\?\)")) return given;
    const DWORD needed = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return given;  // the call that uses it reports what is wrong
    std::wstring whole(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(given.c_str(), needed, whole.data(), nullptr);
    if (length == 0 || length >= needed) return given;
    whole.resize(length);
    if (whole.starts_with(LR"(\\.\)")) return whole;  // a device: no longer form
    if (whole.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + whole.substr(2);
    return LR"(\\?\)" + whole;
}

}  // namespace cuesift
