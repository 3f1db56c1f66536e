#pragma once

#include <optional>
#include <string_view>

#include "subtitle_file/parsed_subtitles.hpp"
#include "subtitle_file/srt_parser.hpp"

namespace subtitle_file {

// A WebVTT timing line: "[hh:]mm:ss.ttt --> [hh:]mm:ss.ttt" (minutes and seconds of two digits
// up to 59, three digits of milliseconds), cue settings after it ignored.
std::optional<cue_times> read_webvtt_timing(std::string_view line) noexcept;

// The cues of a WebVTT file's UTF-8 text: after the header, each block of an optional identifier
// line, a timing line and the payload up to a blank line; NOTE, STYLE and REGION blocks are not
// cues. A cue's bytes are the stretch of its payload lines, which its payload joins as mkvmerge
// stores them; a cue with no text is left out.
parsed_subtitles parse_webvtt(std::string_view text);

}  // namespace subtitle_file
