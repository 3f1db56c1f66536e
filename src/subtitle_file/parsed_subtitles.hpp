#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "subtitle_file/cue_list.hpp"

namespace subtitle_file {

// The kinds of subtitle file read; SSA and ASS share one reader and differ in codec only.
enum class subtitle_format { srt, ass, ssa, webvtt };

// The Matroska codec id of a format, as mkvmerge stores each: its cues' payloads have that
// codec's form, so its extractor gives their text.
std::string_view codec_id(subtitle_format format) noexcept;

// One file's subtitles, in start-time order.
struct parsed_subtitles {
    subtitle_format format = subtitle_format::srt;
    // An SRT or WebVTT cue's bytes are the stretch of its text lines; an ASS or SSA event's are
    // its payload.
    cue_list cues;
    // Blocks that did not parse, or whose times could not be, and were passed over.
    std::uint64_t passed_over = 0;
};

// A cue's payload as a muxer stores it in a Matroska block: an SRT cue's lines trimmed and joined
// with CR LF, a WebVTT cue's with LF. It views the list or `joined`, which the caller keeps for
// all its cues.
std::string_view cue_payload(const parsed_subtitles& subtitles, const cue& c, std::string& joined);

struct cue_times {
    std::chrono::nanoseconds start;
    std::chrono::nanoseconds end;
};

// Reads one time from the front of a text and moves past it; empty when there is none.
using time_reader = std::optional<std::chrono::nanoseconds> (*)(std::string_view& text) noexcept;

// A timing line, "start --> end" with blanks around the arrow and anything after the end (cue
// settings, coordinates) ignored, each time read by `read_time`.
std::optional<cue_times> read_timing_line(std::string_view line, time_reader read_time) noexcept;

// Ends the cue whose payload is being built in `out`: left out when it has no text, or no
// duration unless `zero_length_shows`; one that ends before it starts is damaged, passed over.
void end_cue(parsed_subtitles& out, cue_times times, bool zero_length_shows);

}  // namespace subtitle_file
