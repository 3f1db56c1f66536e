/*
 * Appends the program's name to the folder in LOCALAPPDATA, and gives nothing when that is unset
 * or empty.
 */
#include "cache/cache_folder.hpp"

#include <cstdlib>

namespace cuesift {

std::optional<std::filesystem::path> default_cache_folder() {
    const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
    if (local && *local) return std::filesystem::path(local) / L"cuesift";
    return std::nullopt;
}

}  // namespace cuesift
