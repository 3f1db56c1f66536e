#pragma once

#include <optional>
#include <string_view>

#include "subtitle_file/parsed_subtitles.hpp"

namespace subtitle_file {

// Whether a file's first bytes are those of a subtitle file, and which kind, whatever its name:
// after a byte-order mark (UTF-8 or UTF-16) and blank lines, a WEBVTT line; an ASS section
// ([Script Info], [Events] or a styles section, after ';' comment lines); or an SRT block's
// timing line, alone or after a number line. ASS stands for SSA too. Any encoding that keeps
// ASCII as it is (UTF-8, the Windows and ISO code pages, Shift-JIS, GB18030, Big5) is told.
std::optional<subtitle_format> probe_subtitle_format(std::string_view first_bytes);

}  // namespace subtitle_file
