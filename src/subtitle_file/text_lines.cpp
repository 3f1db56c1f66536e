#include "subtitle_file/text_lines.hpp"

#include <algorithm>

namespace subtitle_file {
namespace {

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view joined_lines(std::string_view text, std::string_view separator, std::string& joined) {
    if (text.find('\n') == std::string_view::npos) return text;
    joined.clear();
    text_lines lines(text);
    std::string_view line;
    for (bool first = true; lines.next(line); first = false) {
        if (!first) joined.append(separator);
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
