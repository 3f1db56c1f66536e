#pragma once

#include <string>
#include <string_view>

// UTF-8 to and from UTF-16, for the Windows API calls that take and give wide text. Built on
// Windows only.
namespace cuesift {

// A byte that is no part of valid UTF-8 becomes U+FFFD.
std::wstring utf16_of_utf8(std::string_view text);

// A lone surrogate becomes U+FFFD.
std::string utf8_of_utf16(std::wstring_view text);

}  // namespace cuesift
