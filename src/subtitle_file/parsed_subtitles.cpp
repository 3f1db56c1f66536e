/*
 * Splits a timing line into two times with the reader the caller passes in, and keeps or drops a
 * cue once its times are known. Once cues are stored, the format alone decides how their bytes
 * become a payload and which codec id goes with them.
 */
#include "subtitle_file/parsed_subtitles.hpp"

#include "subtitle_file/clock_time.hpp"
#include "subtitle_file/text_lines.hpp"

namespace subtitle_file {

std::string_view codec_id(subtitle_format format) noexcept {
    switch (format) {
        case subtitle_format::srt: return "S_TEXT/UTF8";
        case subtitle_format::ass: return "S_TEXT/ASS";
        case subtitle_format::ssa: return "S_TEXT/SSA";
        case subtitle_format::webvtt: return "S_TEXT/WEBVTT";
    }
    // Every enumerator returns above; this covers a value outside the enumeration.
    return {};
}

std::string_view cue_payload(const parsed_subtitles& subtitles, const cue& c, std::string& joined) {
    const std::string_view bytes = subtitles.cues.bytes(c);
    switch (subtitles.format) {
        case subtitle_format::srt: return joined_lines(bytes, "\r\n", joined);
        case subtitle_format::webvtt: return joined_lines(bytes, "\n", joined);
        case subtitle_format::ass:
        case subtitle_format::ssa: break;
    }
    return bytes;
}

std::optional<cue_times> read_timing_line(std::string_view line, time_reader read_time) noexcept {
    constexpr std::string_view arrow = "-->";
    skip_blanks(line);
    // `read_time` moves `line` past what it read, so the arrow must come next; `line` is a copy,
    // and the caller's view stays put.
    const auto start = read_time(line);
    if (!start) return std::nullopt;
    skip_blanks(line);
    if (!line.starts_with(arrow)) return std::nullopt;
    line.remove_prefix(arrow.size());
    skip_blanks(line);
    const auto end = read_time(line);
    if (!end) return std::nullopt;
    return cue_times{*start, *end};
}

void end_cue(parsed_subtitles& out, cue_times times, bool zero_length_shows) {
    const bool shows = !out.cues.building_empty() &&
                       (times.end > times.start || (zero_length_shows && times.end == times.start));
    if (shows) {
        out.cues.add(times.start, times.end);
        return;
    }
    // Dropped bytes must go, or they would run into the next cue; a cue without text still counts
    // as passed over when its end precedes its start.
    out.cues.discard();
    if (times.end < times.start) ++out.passed_over;
}

}  // namespace subtitle_file
