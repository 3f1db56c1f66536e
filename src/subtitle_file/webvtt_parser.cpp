#include "subtitle_file/webvtt_parser.hpp"

#include "subtitle_file/clock_time.hpp"
#include "subtitle_file/text_lines.hpp"

namespace subtitle_file {
namespace {

constexpr std::string_view arrow = "-->";

bool has_arrow(std::string_view line) noexcept { return line.find(arrow) != std::string_view::npos; }

// A block that is not a cue: a word alone on its line or followed by a space or tab.
bool is_other_block(std::string_view line) noexcept {
    for (const std::string_view word : {"NOTE", "STYLE", "REGION"}) {
        if (line.starts_with(word) &&
            (line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t')) {
            return true;
        }
    }
    return false;
}

std::optional<std::chrono::nanoseconds> read_webvtt_time(std::string_view& text) noexcept {
    constexpr std::size_t max_hour_digits = 9;
    std::string_view rest = text;
    const auto first = read_digits(rest, 1, max_hour_digits);
    if (!first || !read_char(rest, ':')) return std::nullopt;
    const auto second = read_digits(rest, 2, 2);
    if (!second) return std::nullopt;
    digit_run hours{};
    digit_run minutes = *first;
    digit_run seconds = *second;
    // Hours are there when the first field cannot be minutes, or a third field follows.
    if (first->digits != 2 || first->value > 59 || rest.starts_with(':')) {
        if (!read_char(rest, ':')) return std::nullopt;
        const auto third = read_digits(rest, 2, 2);
        if (!third) return std::nullopt;
        hours = *first;
        minutes = *second;
        seconds = *third;
    }
    if (!read_char(rest, '.')) return std::nullopt;
    const auto milliseconds = read_digits(rest, 3, 3);
    if (!milliseconds || minutes.value > 59 || seconds.value > 59) return std::nullopt;
    const auto time = clock_time(hours.value, minutes.value, seconds.value,
                                 fraction_nanoseconds(*milliseconds));
    if (time) text = rest;
    return time;
}

class webvtt_reader {
public:
    explicit webvtt_reader(parsed_subtitles& out) : out_(out) {}

    void read(std::string_view text) {
        lines_ = text_lines(text);
        std::string_view line;
        // The header: the WEBVTT line and whatever follows it up to a blank line.
        skip_block();
        while (lines_.next(line)) {
            line = trimmed(line);
            if (line.empty()) continue;
            if (has_arrow(line)) {
                cue(line);
            } else if (is_other_block(line)) {
                skip_block();
            } else {
                identified_cue();
            }
        }
    }

private:
    // A block whose first line is an identifier: its second line must be the timing line.
    void identified_cue() {
        std::string_view timing;
        if (lines_.next(timing) && has_arrow(timing = trimmed(timing))) {
            cue(timing);
            return;
        }
        ++out_.passed_over;
        if (!timing.empty()) skip_block();
    }

    void cue(std::string_view timing_line) {
        const auto times = read_webvtt_timing(timing_line);
        if (!times) {
            ++out_.passed_over;
            skip_block();
            return;
        }
        std::string_view line;
        for (std::string_view rest = lines_.rest(); lines_.next(line); rest = lines_.rest()) {
            line = trimmed(line);
            if (line.empty()) break;
            // A timing line ends the payload: it begins the next cue.
            if (has_arrow(line)) {
                lines_.rewind(rest);
                break;
            }
            out_.cues.take_through(line);
        }
        end_cue(out_, *times, true);
    }

    void skip_block() {
        std::string_view line;
        while (lines_.next(line) && !trimmed(line).empty()) {
        }
    }

    parsed_subtitles& out_;
    text_lines lines_{{}};
};

}  // namespace

std::optional<cue_times> read_webvtt_timing(std::string_view line) noexcept {
    return read_timing_line(line, read_webvtt_time);
}

parsed_subtitles parse_webvtt(std::string_view text) {
    parsed_subtitles out{subtitle_format::webvtt, cue_list(text)};
    out.cues.reserve_for_text();
    webvtt_reader(out).read(text);
    out.cues.sort_by_start();
    return out;
}

}  // namespace subtitle_file
