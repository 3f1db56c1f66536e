#include "subtitle_file/srt_parser.hpp"

#include <algorithm>

#include "subtitle_file/clock_time.hpp"
#include "subtitle_file/text_lines.hpp"

namespace subtitle_file {
namespace {

constexpr std::string_view arrow = "-->";

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// "HH:MM:SS,mmm" exactly, as nearly every file writes its times, read in one step: the general
// reader below costs several times more, and a file holds two times per cue.
std::optional<std::chrono::nanoseconds> read_usual_srt_time(std::string_view& text) noexcept {
    constexpr std::size_t size = 12;
    if (text.size() < size || text[2] != ':' || text[5] != ':' || (text[8] != ',' && text[8] != '.') ||
        (text.size() > size && is_digit(text[size]))) {
        return std::nullopt;
    }
    for (const std::size_t digit : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {
        if (!is_digit(text[digit])) return std::nullopt;
    }
    const auto value = [&](std::size_t first, std::size_t digits) {
        std::int64_t v = 0;
        for (std::size_t i = first; i < first + digits; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const auto time = std::chrono::hours(value(0, 2)) + std::chrono::minutes(value(3, 2)) +
                      std::chrono::seconds(value(6, 2)) + std::chrono::milliseconds(value(9, 3));
    text.remove_prefix(size);
    return time;
}

// "HH:MM:SS,mmm", or with a '.', each field of any number of digits: the fraction is a decimal one.
std::optional<std::chrono::nanoseconds> read_srt_time(std::string_view& text) noexcept {
    if (const auto usual = read_usual_srt_time(text)) return usual;
    std::string_view rest = text;
    const auto fields = read_clock_fields(rest, ",.");
    if (!fields) return std::nullopt;
    const auto time = clock_time(fields->hours.value, fields->minutes.value, fields->seconds.value,
                                 fraction_nanoseconds(fields->fraction));
    if (time) text = rest;
    return time;
}

bool is_number_line(std::string_view line) noexcept {
    return !line.empty() && std::all_of(line.begin(), line.end(), is_digit);
}

// Reads the blocks of one file into `out`, a line at a time.
class srt_reader {
public:
    explicit srt_reader(parsed_subtitles& out) : out_(out) {}

    void read(std::string_view text) {
        text_lines lines(text);
        std::string_view line;
        while (lines.next(line)) {
            line = trimmed(line);
            if (line.empty()) {
                after_blank_ = true;
                passing_over_ = false;
                continue;
            }
            if (after_blank_ && block_start(line, lines)) continue;
            after_blank_ = false;
            if (passing_over_) continue;
            if (!open_) {
                // Text that belongs to no cue.
                pass_over();
                continue;
            }
            out_.cues.take_through(line);
        }
        close();
    }

private:
    // Whether the line, the first after a blank one, begins a block: a timing line, or a number
    // line followed by one.
    bool block_start(std::string_view line, text_lines& lines) {
        // A number line holds neither times nor an arrow.
        if (!is_number_line(line)) return timing_line(line);
        const std::string_view after_number = lines.rest();
        std::string_view next;
        if (lines.next(next) && timing_line(trimmed(next))) return true;
        // A number among the text lines.
        lines.rewind(after_number);
        return false;
    }

    // Whether the line begins a block. One whose timing line holds an arrow but no times is passed
    // over.
    bool timing_line(std::string_view line) {
        if (const auto timing = read_srt_timing(line)) return open(*timing);
        if (line.find(arrow) != std::string_view::npos) return pass_over();
        return false;
    }

    bool open(cue_times times) {
        close();
        open_ = times;
        after_blank_ = false;
        return true;
    }

    bool pass_over() {
        close();
        ++out_.passed_over;
        passing_over_ = true;
        after_blank_ = false;
        return true;
    }

    void close() {
        // A cue of no duration never shows; mkvmerge leaves it out.
        if (open_) end_cue(out_, *open_, false);
        open_.reset();
    }

    parsed_subtitles& out_;
    std::optional<cue_times> open_;
    bool after_blank_ = true;  // the start of the file is one
    bool passing_over_ = false;
};

}  // namespace

std::optional<cue_times> read_srt_timing(std::string_view line) noexcept {
    return read_timing_line(line, read_srt_time);
}

parsed_subtitles parse_srt(std::string_view text) {
    parsed_subtitles out{subtitle_format::srt, cue_list(text)};
    out.cues.reserve_for_text();
    srt_reader(out).read(text);
    out.cues.sort_by_start();
    return out;
}

}  // namespace subtitle_file
