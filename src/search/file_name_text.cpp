/*
 * Copies the char8_t bytes of the path's last component into a plain std::string; a std::exception
 * on the way gives an empty one.
 */
#include "search/file_name_text.hpp"

#include <exception>

namespace cuesift {

std::string file_name_text(const std::filesystem::path& path) {
    try {
        const auto name = path.filename().u8string();
        return std::string(name.begin(), name.end());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace cuesift
