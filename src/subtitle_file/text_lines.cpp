#include "subtitle_file/text_lines.hpp"

#include <algorithm>

namespace subtitle_file {
namespace {

constexpr std::string_view whitespace(" \t\r\n\v\f");

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool text_lines::next(std::string_view& line) noexcept {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
        line = rest_;
        rest_ = {};
    } else {
        line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

std::string_view trimmed(std::string_view line) noexcept {
    line = trimmed_end(line);
    const std::size_t first = line.find_first_not_of(whitespace);
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

std::string_view trimmed_end(std::string_view line) noexcept {
    const std::size_t last = line.find_last_not_of(whitespace);
    return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace subtitle_file
