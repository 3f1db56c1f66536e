/*
 * Converts paths between the program's UTF-8 text and the UTF-16 that Windows stores natively.
 */
#include "driver/path_text.hpp"

#include "text/utf16_text.hpp"

namespace cuesift {

std::filesystem::path path_of_text(std::string_view text) {
    return std::filesystem::path(utf16_of_utf8(text));
}

std::string text_of_path(const std::filesystem::path& path) { return utf8_of_utf16(path.native()); }

}  // namespace cuesift
