#pragma once

#include <string_view>

#include "subtitle_file/parsed_subtitles.hpp"

namespace subtitle_file {

// The events of an ASS or SSA script's UTF-8 text: the Dialogue lines of its [Events] section,
// their fields in the order its Format line gives (the last field takes the rest of the line,
// commas and all); Comment lines are not subtitles. Each payload is the event as mkvmerge stores
// it: "ReadOrder,Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text". The format is SSA when
// the script says so (ScriptType v4.00, or a [V4 Styles] section), ASS otherwise.
parsed_subtitles parse_ass(std::string_view text);

}  // namespace subtitle_file
