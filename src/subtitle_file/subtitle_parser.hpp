#pragma once

#include <string_view>

#include "subtitle_file/parsed_subtitles.hpp"

namespace subtitle_file {

// The cues of a subtitle file of the kind its probe told, from its UTF-8 text.
parsed_subtitles parse_subtitles(subtitle_format format, std::string_view text);

}  // namespace subtitle_file
