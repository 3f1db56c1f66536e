#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace subtitle_file {

// The language a subtitle file's name carries before its extension, as media servers and
// subtitle downloaders write it ("Show - S01E01.en.srt", "Film.pt-BR.forced.ass", "clip.eng.vtt"),
// as written; flags such as forced, sdh or hi between it and the extension are passed over.
// Empty when the name carries none: a word that is no ISO 639 code is not taken for one.
std::optional<std::string> file_name_language(std::string_view file_name);

}  // namespace subtitle_file
