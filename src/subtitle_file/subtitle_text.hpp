#pragma once

#include <string>
#include <string_view>

namespace subtitle_file {

// A subtitle file's bytes as UTF-8 text, without a byte-order mark, so that parsing, matching and
// output see UTF-8 whatever the file was written in: UTF-8 (mark or not) as it is; UTF-16 with
// its mark converted; anything else that is not valid UTF-8 converted from `named_encoding` when
// the user named one, else from the encoding uchardet detects (kept as it is when it cannot
// tell). The result views `bytes`, or `storage` when converted.
std::string_view utf8_subtitle_text(std::string_view bytes, std::string_view named_encoding,
                                    std::string& storage);

}  // namespace subtitle_file
