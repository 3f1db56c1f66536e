#pragma once

#include <string>
#include <string_view>

namespace subtitle_file {

// The encoding uchardet takes a text to be in, by the name it gives ("WINDOWS-1252", "SHIFT_JIS",
// "UTF-8", "ASCII", ...); empty when it cannot tell. Only the first megabytes are looked at:
// they tell as well as the whole.
std::string detected_encoding(std::string_view bytes);

}  // namespace subtitle_file
