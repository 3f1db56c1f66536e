#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace subtitle_file {

// The lines of a text, each without its LF and a CR before it, one at a time.
class text_lines {
public:
    explicit text_lines(std::string_view text) noexcept : rest_(text) {}

    // The next line, or false after the last. A text ending with a line break has no empty line
    // after it. Inline, as a file's every line passes through it.
    bool next(std::string_view& line) noexcept {
        if (rest_.empty()) return false;
        if (rest_.front() == '\n') {
            // A blank line, as every block of a subtitle file ends with: no search for its end.
            line = rest_.substr(0, 0);
            rest_.remove_prefix(1);
            return true;
        }
        const auto* end = static_cast<const char*>(std::memchr(rest_.data(), '\n', rest_.size()));
        const std::size_t size = end ? static_cast<std::size_t>(end - rest_.data()) : rest_.size();
        line = {rest_.data(), size};
        rest_.remove_prefix(end ? size + 1 : size);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }
    // Where the next line begins, to come back to it.
    std::string_view rest() const noexcept { return rest_; }
    void rewind(std::string_view rest) noexcept { rest_ = rest; }

private:
    std::string_view rest_;
};

// Space, tab, CR, LF, vertical tab, form feed; compared directly, as a set searched for each
// character costs a call per character.
inline bool is_whitespace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The line without the whitespace at its end. Inline, as is trimmed: every line of a file is.
inline std::string_view trimmed_end(std::string_view line) noexcept {
    while (!line.empty() && is_whitespace(line.back())) line.remove_suffix(1);
    return line;
}
// The line without the whitespace at its ends (space, tab, CR, LF, vertical tab, form feed).
inline std::string_view trimmed(std::string_view line) noexcept {
    line = trimmed_end(line);
    while (!line.empty() && is_whitespace(line.front())) line.remove_prefix(1);
    return line;
}

// The lines of `text`, each trimmed, joined with `separator` into `joined`; `text` itself when it is
// one line. The result views one of them.
std::string_view joined_lines(std::string_view text, std::string_view separator, std::string& joined);

// Whether `text` begins with `prefix`, ASCII letters compared without case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) noexcept;

}  // namespace subtitle_file
