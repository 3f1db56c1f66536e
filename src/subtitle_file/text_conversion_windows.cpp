#include "subtitle_file/text_conversion.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "subtitle_file/text_lines.hpp"

namespace subtitle_file {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && starts_with_ignoring_case(a, b);
}

// The number after a prefix such as "cp" or "windows-": "cp1250" is code page 1250.
std::optional<UINT> numbered_code_page(std::string_view name) noexcept {
    for (const std::string_view prefix : {"cp", "windows-", "ibm"}) {
        if (!starts_with_ignoring_case(name, prefix)) continue;
        const std::string_view digits = name.substr(prefix.size());
        UINT page = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), page);
        if (error == std::errc() && end == digits.data() + digits.size()) return page;
    }
    return std::nullopt;
}

// The Windows code page of an encoding, by the names uchardet gives and the usual others.
std::optional<UINT> code_page_of(std::string_view name) noexcept {
    constexpr std::array<std::pair<std::string_view, UINT>, 31> pages{{
        {"UTF-8", CP_UTF8},        {"ISO-8859-1", 28591},    {"ISO-8859-2", 28592},
        {"ISO-8859-3", 28593},     {"ISO-8859-4", 28594},    {"ISO-8859-5", 28595},
        {"ISO-8859-6", 28596},     {"ISO-8859-7", 28597},    {"ISO-8859-8", 28598},
        {"ISO-8859-9", 28599},     {"ISO-8859-13", 28603},   {"ISO-8859-15", 28605},
        {"SHIFT_JIS", 932},        {"SJIS", 932},            {"EUC-JP", 20932},
        {"ISO-2022-JP", 50220},    {"GB18030", 54936},       {"GBK", 936},
        {"GB2312", 936},           {"HZ-GB-2312", 52936},    {"BIG5", 950},
        {"EUC-KR", 51949},         {"UHC", 949},             {"ISO-2022-KR", 50225},
        {"KOI8-R", 20866},         {"KOI8-U", 21866},        {"MAC-CYRILLIC", 10007},
        {"MAC-CENTRALEUROPE", 10029}, {"TIS-620", 874},      {"ASCII", 20127},
        {"US-ASCII", 20127},
    }};
    for (const auto& [known, page] : pages) {
        if (equals_ignoring_case(name, known)) return page;
    }
    return numbered_code_page(name);
}

[[noreturn]] void unknown(std::string_view encoding) {
    throw std::runtime_error("Unknown subtitle encoding: " + std::string(encoding));
}

// Appends `bytes` in UTF-16 to `wide`; false, with nothing appended, when the page refuses them:
// with MB_ERR_INVALID_CHARS, when they hold a sequence that is no text in it.
bool append_wide(UINT page, DWORD flags, std::string_view bytes, std::wstring& wide) {
    if (bytes.empty()) return true;
    const int size = static_cast<int>(bytes.size());
    const int wide_size = MultiByteToWideChar(page, flags, bytes.data(), size, nullptr, 0);
    if (wide_size <= 0) return false;
    const std::size_t written = wide.size();
    wide.resize(written + static_cast<std::size_t>(wide_size));
    MultiByteToWideChar(page, flags, bytes.data(), size, wide.data() + written, wide_size);
    return true;
}

// A line with bytes that are no text in the page, a character at a time, as iconv reads it: a
// byte that begins no character (of up to four bytes, GB18030's and UTF-8's longest) becomes
// U+FFFD and reading goes on after it. The good characters between are converted in runs.
void append_wide_by_character(UINT page, std::string_view line, std::wstring& wide) {
    constexpr std::size_t longest = 4;
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t most = std::min(longest, line.size() - i);
        std::size_t length = 1;
        while (length <= most && MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, line.data() + i,
                                                     static_cast<int>(length), nullptr, 0) <= 0) {
            ++length;
        }
        if (length <= most) {
            i += length;
            continue;
        }
        append_wide(page, MB_ERR_INVALID_CHARS, line.substr(run, i - run), wide);
        wide.push_back(L'\xFFFD');
        run = ++i;
    }
    append_wide(page, MB_ERR_INVALID_CHARS, line.substr(run), wide);
}

// The bytes in UTF-16. Without MB_ERR_INVALID_CHARS, Windows gives the page's default character
// for bytes that are no text (U+30FB in Shift-JIS), where iconv is told to give U+FFFD: with it,
// a text that holds such bytes is converted a line at a time, and the lines that hold them a
// character at a time. No character of the pages read spans a line break. Stateful and symbol
// pages refuse the flag, and keep their default characters.
std::wstring wide_text(UINT page, std::string_view bytes) {
    std::wstring wide;
    if (append_wide(page, MB_ERR_INVALID_CHARS, bytes, wide)) return wide;
    if (GetLastError() == ERROR_INVALID_FLAGS) {
        append_wide(page, 0, bytes, wide);
        return wide;
    }
    while (!bytes.empty()) {
        const std::size_t line_end = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
        const std::string_view line = bytes.substr(0, line_end);
        if (!append_wide(page, MB_ERR_INVALID_CHARS, line, wide)) append_wide_by_character(page, line, wide);
        bytes.remove_prefix(line_end);
    }
    return wide;
}

}  // namespace

void append_converted_to_utf8(std::string_view bytes, std::string_view encoding, std::string& out) {
    const std::optional<UINT> page = code_page_of(encoding);
    if (!page || !IsValidCodePage(*page)) unknown(encoding);
    if (bytes.empty()) return;
    if (bytes.size() > INT_MAX) throw std::runtime_error("Subtitle file too large to convert");
    const std::wstring wide = wide_text(*page, bytes);
    if (wide.empty()) return;
    const int wide_size = static_cast<int>(wide.size());
    const int utf8_size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
    const std::size_t written = out.size();
    out.resize(written + static_cast<std::size_t>(utf8_size));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, out.data() + written, utf8_size, nullptr, nullptr);
}

}  // namespace subtitle_file
