#pragma once

#include <string>
#include <string_view>

namespace cuesift {

// Appends the UTF-8 form of UTF-16 text to `out`. A lone surrogate, or a last odd byte, becomes
// U+FFFD, so any bytes give text.
void append_utf8_of_utf16(std::string_view bytes, bool big_endian, std::string& out);

}  // namespace cuesift
