/*
 * Converts with the Windows API in two calls each way: the first, given no buffer, returns the
 * length needed, and the second fills a string of exactly that size.
 */
#include "text/utf16_text.hpp"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace cuesift {
namespace {

// The API takes lengths as int, where -1 means "up to the terminator", so a larger size must not
// be narrowed.
int checked_length(std::size_t size) {
    if (size > INT_MAX) throw std::length_error("text too long for the system to convert");
    return static_cast<int>(size);
}

}  // namespace

std::wstring utf16_of_utf8(std::string_view text) {
    // The API treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int length = checked_length(text.size());
    const int wide_length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), wide_length);
    return wide;
}

std::string utf8_of_utf16(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = checked_length(text.size());
    const int narrow_length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(narrow_length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), narrow_length, nullptr,
                          nullptr);
    return narrow;
}

}  // namespace cuesift
