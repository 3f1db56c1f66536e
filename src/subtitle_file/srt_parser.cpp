#include "subtitle_file/srt_parser.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "subtitle_file/clock_time.hpp"
#include "subtitle_file/text_lines.hpp"

namespace subtitle_file {
namespace {

constexpr std::string_view arrow = "-->";

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Whether each byte of `bytes` that `mask` keeps is an ASCII digit.
constexpr bool all_digits(std::uint64_t bytes, std::uint64_t mask) noexcept {
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0u, zeros = 0x3030303030303030u, six = 0x0606060606060606u;
    // A digit is 0x30 to 0x39: 0x3 above, and still 0x3 above once 6 is added.
    return (bytes & high & mask) == (zeros & mask) && ((bytes + six) & high & mask) == (zeros & mask);
}

// Each byte of little-endian `digits` (values up to 10) times ten plus the byte after it: the
// values of all the two-digit numbers in it at once, none of them past a byte.
constexpr std::uint64_t pair_values(std::uint64_t digits) noexcept { return digits * 10 + (digits >> 8); }

constexpr std::int64_t byte_at(std::uint64_t bytes, unsigned at) noexcept {
    return static_cast<std::int64_t>((bytes >> (8 * at)) & 0xFF);
}

// "HH:MM:SS,mmm" exactly at the front of `text`, as nearly every file writes its times, read in
// one step: the general reader below costs several times more, and a file holds two times per
// cue. The twelve bytes are read as two words, their digits checked and valued together. Its
// milliseconds, or -1 when the text does not start so: a plain number, as an optional returned
// from here costs a stall on its flag in the callers, which read millions of them.
constexpr std::size_t usual_time_size = 12;
std::int64_t usual_srt_milliseconds(std::string_view text) noexcept {
    constexpr std::size_t size = usual_time_size;
    if (text.size() < size || (text.size() > size && is_digit(text[size]))) return -1;
    std::uint64_t clock = 0;  // "HH:MM:SS", its first character the lowest byte
    std::uint32_t fraction = 0;  // ",mmm"
    std::memcpy(&clock, text.data(), sizeof clock);
    std::memcpy(&fraction, text.data() + sizeof clock, sizeof fraction);
    if constexpr (std::endian::native == std::endian::big) {
        clock = __builtin_bswap64(clock);
        fraction = __builtin_bswap32(fraction);
    }
    constexpr std::uint64_t colon_bytes = 0x0000FF0000FF0000u;
    constexpr std::uint64_t colons = 0x00003A00003A0000u;  // ':' at 2 and 5
    const char separator = static_cast<char>(fraction & 0xFF);
    if ((clock & colon_bytes) != colons || (separator != ',' && separator != '.') ||
        !all_digits(clock, ~colon_bytes) || !all_digits(fraction, 0xFFFFFF00u)) {
        return -1;
    }
    // The colons less '0' are 10, so that no byte of the pairs passes 110.
    const std::uint64_t clock_pairs = pair_values(clock - 0x3030303030303030u);
    const std::uint64_t fraction_digits = (fraction - 0x30303000u) & 0xFFFFFF00u;  // the separator dropped
    return ((byte_at(clock_pairs, 0) * 60 + byte_at(clock_pairs, 3)) * 60 + byte_at(clock_pairs, 6)) * 1000 +
           byte_at(pair_values(fraction_digits), 1) * 10 + byte_at(fraction_digits, 3);
}

// "HH:MM:SS,mmm", or with a '.', each field of any number of digits: the fraction is a decimal one.
std::optional<std::chrono::nanoseconds> read_srt_time(std::string_view& text) noexcept {
    if (const std::int64_t usual = usual_srt_milliseconds(text); usual >= 0) {
        text.remove_prefix(usual_time_size);
        return std::chrono::milliseconds(usual);
    }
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

// "HH:MM:SS,mmm --> HH:MM:SS,mmm" at the start of a line, as nearly every file writes its timing
// lines, read without the general reader's calls; what follows is ignored, as there. Its times
// are in `start` and `end` when it has the form, -1 otherwise; inline, as a pair of times
// returned through memory is read back with a stall.
constexpr std::size_t usual_timing_size = 29;
inline void read_usual_srt_timing(std::string_view line, std::int64_t& start, std::int64_t& end) noexcept {
    constexpr std::string_view usual_arrow = " --> ";
    start = end = -1;
    if (line.size() < usual_timing_size || line.substr(usual_time_size, usual_arrow.size()) != usual_arrow) return;
    start = usual_srt_milliseconds(line);
    if (start >= 0) end = usual_srt_milliseconds(line.substr(usual_time_size + usual_arrow.size()));
}

// Where the line that ends at `at` of `text` (with LF or CR LF) is followed; npos when no line
// ends there.
std::size_t after_line_end(std::string_view text, std::size_t at) noexcept {
    if (at < text.size() && text[at] == '\n') return at + 1;
    if (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n') return at + 2;
    return std::string_view::npos;
}

}  // namespace

std::optional<cue_times> read_srt_timing(std::string_view line) noexcept {
    std::int64_t start = 0, end = 0;
    read_usual_srt_timing(line, start, end);
    if (end >= 0) return cue_times{std::chrono::milliseconds(start), std::chrono::milliseconds(end)};
    return read_timing_line(line, read_srt_time);
}

bool srt_cues::next(cue& out) noexcept {
    std::string_view line;
    while (!ready_ && !ended_) {
        if (after_blank_ && usual_block_start()) continue;
        if (lines_.next(line)) {
            read_line(trimmed(line));
        } else {
            ended_ = true;
            close();
        }
    }
    if (!ready_) return false;
    out = ready_cue_;
    ready_ = false;
    return true;
}

void srt_cues::read_line(std::string_view line) noexcept {
    if (line.empty()) {
        after_blank_ = true;
        passing_over_ = false;
        return;
    }
    if (after_blank_ && block_start(line)) return;
    after_blank_ = false;
    if (passing_over_) return;
    if (!open_) {
        // Text that belongs to no cue.
        pass_over();
        return;
    }
    // The cue's bytes run from its first text line to the end of this one.
    const auto end = static_cast<std::size_t>(line.data() + line.size() - text_.data());
    if (building_.size == 0) building_.offset = static_cast<std::size_t>(line.data() - text_.data());
    building_.size = end - building_.offset;
}

bool srt_cues::block_start(std::string_view line) noexcept {
    // A number line holds neither times nor an arrow.
    if (!is_number_line(line)) return timing_line(line);
    const std::string_view after_number = lines_.rest();
    std::string_view next;
    if (lines_.next(next) && timing_line(trimmed(next))) return true;
    // A number among the text lines.
    lines_.rewind(after_number);
    return false;
}

bool srt_cues::usual_block_start() noexcept {
    // A number line of digits alone and a timing line of the usual form alone are what
    // block_start reads them as, whatever it trims: their bytes hold no whitespace.
    const std::string_view rest = lines_.rest();
    std::size_t digits = 0;
    while (digits < rest.size() && is_digit(rest[digits])) ++digits;
    if (digits == 0) return false;
    const std::size_t timing_at = after_line_end(rest, digits);
    if (timing_at == std::string_view::npos) return false;
    const std::size_t next_at = after_line_end(rest, timing_at + usual_timing_size);
    if (next_at == std::string_view::npos) return false;
    std::int64_t start = 0, end = 0;
    read_usual_srt_timing(rest.substr(timing_at, usual_timing_size), start, end);
    if (end < 0) return false;
    lines_.rewind(rest.substr(next_at));
    return open({std::chrono::milliseconds(start), std::chrono::milliseconds(end)});
}

bool srt_cues::timing_line(std::string_view line) noexcept {
    if (const auto timing = read_srt_timing(line)) return open(*timing);
    // One whose timing line holds an arrow but no times is passed over.
    if (line.find(arrow) != std::string_view::npos) return pass_over();
    return false;
}

bool srt_cues::open(cue_times times) noexcept {
    close();
    open_ = times;
    after_blank_ = false;
    return true;
}

bool srt_cues::pass_over() noexcept {
    close();
    ++passed_over_;
    passing_over_ = true;
    after_blank_ = false;
    return true;
}

void srt_cues::close() noexcept {
    // A cue with no text never shows, nor one of no duration (mkvmerge leaves it out); one that
    // ends before it starts is damaged.
    if (open_) {
        if (building_.size != 0 && open_->end > open_->start) {
            ready_cue_ = {open_->start, open_->end, building_.offset, building_.size};
            ready_ = true;
        } else if (open_->end < open_->start) {
            ++passed_over_;
        }
    }
    building_.size = 0;
    open_.reset();
}

bool srt_in_start_order(std::string_view text) noexcept {
    // Every cue's timing line holds an arrow after its start, so the cues' starts are some of the
    // times read at the start of a line that holds an arrow: those in order, the cues' are. A line
    // is read at its first arrow only, as every arrow after it on the line would read the same
    // time, and its start is looked for back to the arrow before, never further: one pass over the
    // text, whatever its lines hold.
    std::optional<std::chrono::nanoseconds> last;
    std::size_t after_last_arrow = 0;  // no line of an arrow before it is left to read
    bool read_a_line = false;
    for (std::size_t from = 0; from < text.size();) {
        // '>' is rarer in subtitle text than '-', and memchr finds it fast.
        const auto* found = static_cast<const char*>(std::memchr(text.data() + from, '>', text.size() - from));
        if (!found) break;
        const auto at = static_cast<std::size_t>(found - text.data());
        from = at + 1;
        if (at < 2 || text[at - 1] != '-' || text[at - 2] != '-') continue;
        const std::size_t arrows_before = after_last_arrow;
        after_last_arrow = at + 1;
        std::optional<std::chrono::nanoseconds> start;
        // Most timing lines are "HH:MM:SS,mmm -->" up to the arrow, the line's first: read in place.
        constexpr std::size_t usual_start = 15;
        if (at >= usual_start && (at == usual_start || text[at - usual_start - 1] == '\n')) {
            if (const std::int64_t milliseconds = usual_srt_milliseconds(text.substr(at - usual_start, usual_start));
                milliseconds >= 0) {
                start = std::chrono::milliseconds(milliseconds);
            }
        }
        if (!start) {
            const std::size_t break_at = text.substr(arrows_before, at - arrows_before).rfind('\n');
            if (break_at == std::string_view::npos && read_a_line) continue;  // the last arrow's line
            const std::size_t line_start = break_at == std::string_view::npos ? arrows_before : arrows_before + break_at + 1;
            std::string_view before_arrow = trimmed(text.substr(line_start, at - line_start));
            start = read_srt_time(before_arrow);
        }
        read_a_line = true;
        if (start) {
            if (last && *start < *last) return false;
            last = start;
        }
    }
    return true;
}

parsed_subtitles parse_srt(std::string_view text) {
    parsed_subtitles out{subtitle_format::srt, cue_list(text)};
    out.cues.reserve_for_text();
    srt_cues cues(text);
    for (cue c; cues.next(c);) out.cues.add(c);
    out.passed_over = cues.passed_over();
    out.cues.sort_by_start();
    return out;
}

}  // namespace subtitle_file
