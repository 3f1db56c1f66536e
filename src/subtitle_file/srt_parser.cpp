#include "subtitle_file/srt_parser.hpp"

#include <algorithm>

#include "subtitle_file/clock_time.hpp"
#include "subtitle_file/text_lines.hpp"

namespace subtitle_file {
namespace {

constexpr std::string_view arrow = "-->";

// "HH:MM:SS,mmm", or with a '.': the fraction is a decimal one.
std::optional<std::chrono::nanoseconds> read_srt_time(std::string_view& text) noexcept {
    std::string_view rest = text;
    const auto fields = read_clock_fields(rest, ",.");
    if (!fields) return std::nullopt;
    const auto time = clock_time(fields->hours.value, fields->minutes.value, fields->seconds.value,
                                 fraction_nanoseconds(fields->fraction));
    if (time) text = rest;
    return time;
}

bool is_number_line(std::string_view line) noexcept {
    return !line.empty() && std::all_of(line.begin(), line.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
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
                if (open_) ++blank_lines_;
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
            append_text(line);
        }
        close();
    }

private:
    // Whether the line, the first after a blank one, begins a block: a timing line, or a number
    // line followed by one. A block whose timing line holds an arrow but no times is passed over.
    bool block_start(std::string_view line, text_lines& lines) {
        if (const auto timing = read_srt_timing(line)) return open(*timing);
        if (line.find(arrow) != std::string_view::npos) return pass_over();
        if (!is_number_line(line)) return false;
        const std::string_view after_number = lines.rest();
        std::string_view next;
        if (lines.next(next)) {
            next = trimmed(next);
            if (const auto timing = read_srt_timing(next)) return open(*timing);
            if (next.find(arrow) != std::string_view::npos) return pass_over();
        }
        // A number among the text lines.
        lines.rewind(after_number);
        return false;
    }

    bool open(cue_times times) {
        close();
        open_ = times;
        mark_ = out_.cues.mark();
        blank_lines_ = 0;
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

    void append_text(std::string_view line) {
        std::string& payloads = out_.cues.payloads();
        // Blank lines before the first text line are dropped, those between text lines kept.
        if (out_.cues.mark() != mark_) {
            for (std::size_t i = 0; i <= blank_lines_; ++i) payloads.append("\r\n");
        }
        blank_lines_ = 0;
        payloads.append(line);
    }

    void close() {
        // A cue of no duration never shows; mkvmerge leaves it out.
        if (open_) end_cue(out_, *open_, mark_, false);
        open_.reset();
    }

    parsed_subtitles& out_;
    std::optional<cue_times> open_;
    std::size_t mark_ = 0;
    std::size_t blank_lines_ = 0;
    bool after_blank_ = true;  // the start of the file is one
    bool passing_over_ = false;
};

}  // namespace

std::optional<cue_times> read_srt_timing(std::string_view line) noexcept {
    return read_timing_line(line, read_srt_time);
}

parsed_subtitles parse_srt(std::string_view text) {
    parsed_subtitles out;
    out.cues.reserve_for(text.size());
    out.format = subtitle_format::srt;
    srt_reader(out).read(text);
    out.cues.sort_by_start();
    return out;
}

}  // namespace subtitle_file
