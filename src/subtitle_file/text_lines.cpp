#include "subtitle_file/text_lines.hpp"

#include <algorithm>

namespace subtitle_file {
namespace {

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view joined_lines(std::string_view text, std::string_view separator, std::string& joined) {
    const std::size_t first_end = text.find('\n');
    if (first_end == std::string_view::npos) return text;
    // The first line as found, its CR trimmed with the rest: the search for it is not repeated.
    joined.assign(trimmed(text.substr(0, first_end)));
    text_lines lines(text.substr(first_end + 1));
    for (std::string_view line; lines.next(line);) {
        joined.append(separator);
        joined.append(trimmed(line));
    }
    return joined;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace subtitle_file
