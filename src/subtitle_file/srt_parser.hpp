#pragma once

#include <optional>
#include <string_view>

#include "subtitle_file/parsed_subtitles.hpp"

namespace subtitle_file {

// An SRT timing line: "HH:MM:SS,mmm --> HH:MM:SS,mmm", with a '.' for the comma, any number of
// digits in each field up to nine (a fraction of one or two digits is tenths or hundredths), and
// anything after the second time (position coordinates) ignored.
std::optional<cue_times> read_srt_timing(std::string_view line) noexcept;

// The cues of an SRT file's UTF-8 text. A block is an optional number line, a timing line and
// the text lines up to the next block: a timing line, or a number line and a timing line, after a
// blank line. A cue's bytes are the stretch of its text lines, blank lines inside kept, which its
// payload joins as mkvmerge stores them; a cue with no text or no duration is left out.
parsed_subtitles parse_srt(std::string_view text);

}  // namespace subtitle_file
