#include "subtitle_file/text_conversion.hpp"

#include <windows.h>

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

}  // namespace

void append_converted_to_utf8(std::string_view bytes, std::string_view encoding, std::string& out) {
    const std::optional<UINT> page = code_page_of(encoding);
    if (!page || !IsValidCodePage(*page)) unknown(encoding);
    if (bytes.empty()) return;
    if (bytes.size() > INT_MAX) throw std::runtime_error("Subtitle file too large to convert");
    // Without MB_ERR_INVALID_CHARS, bytes that are no text become U+FFFD or the page's default.
    const int size = static_cast<int>(bytes.size());
    const int wide_size = MultiByteToWideChar(*page, 0, bytes.data(), size, nullptr, 0);
    if (wide_size <= 0) unknown(encoding);
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    MultiByteToWideChar(*page, 0, bytes.data(), size, wide.data(), wide_size);
    const int utf8_size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
    const std::size_t written = out.size();
    out.resize(written + static_cast<std::size_t>(utf8_size));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, out.data() + written, utf8_size, nullptr, nullptr);
}

}  // namespace subtitle_file
