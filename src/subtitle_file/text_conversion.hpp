#pragma once

#include <string>
#include <string_view>

namespace subtitle_file {

// Appends `bytes`, text in the named encoding (as uchardet or a user names it: "WINDOWS-1252",
// "cp1250", "SHIFT_JIS", "GB18030", ...), to `out` in UTF-8, through the system's conversion.
// Bytes that are no text in that encoding become U+FFFD. Throws std::runtime_error for an
// encoding the system does not know.
void append_converted_to_utf8(std::string_view bytes, std::string_view encoding, std::string& out);

}  // namespace subtitle_file
