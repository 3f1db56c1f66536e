#include "cache/cache_folder.hpp"

#include <cstdlib>

namespace cuesift {

std::optional<std::filesystem::path> default_cache_folder() {
    // The XDG base directory rules: a relative XDG_CACHE_HOME is to be ignored.
    const char* cache_home = std::getenv("XDG_CACHE_HOME");
    if (cache_home && std::filesystem::path(cache_home).is_absolute()) {
        return std::filesystem::path(cache_home) / "cuesift";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".cache" / "cuesift";
    return std::nullopt;
}

}  // namespace cuesift
