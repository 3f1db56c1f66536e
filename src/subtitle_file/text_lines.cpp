/*
 * Trims and joins lines and compares prefixes without ASCII case. Trimming only narrows a view of
 * the caller's bytes; joining walks the text with text_lines and copies into the caller's string
 * only when the text holds an LF.
 */
#include "subtitle_file/text_lines.hpp"

#include <algorithm>

namespace subtitle_file {
namespace {

// Space, tab, CR, LF, vertical tab, form feed; compared directly, as a set searched for each
// character costs a call per character.
bool is_whitespace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view trimmed(std::string_view line) noexcept {
    line = trimmed_end(line);
    while (!line.empty() && is_whitespace(line.front())) line.remove_prefix(1);
    return line;
}

std::string_view trimmed_end(std::string_view line) noexcept {
    while (!line.empty() && is_whitespace(line.back())) line.remove_suffix(1);
    return line;
}

std::string_view joined_lines(std::string_view text, std::string_view separator, std::string& joined) {
    // One-line text comes back untrimmed and leaves `joined` with its old contents, so callers
    // must use the returned view.
    if (text.find('\n') == std::string_view::npos) return text;
    joined.clear();
    text_lines lines(text);
    std::string_view line;
    // Blank lines still get their separator: "a\n\nb" joined with "|" gives "a||b".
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
