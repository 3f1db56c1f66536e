#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "subtitle_file/parsed_subtitles.hpp"
#include "subtitle_file/text_lines.hpp"

namespace subtitle_file {

// An SRT timing line: "HH:MM:SS,mmm --> HH:MM:SS,mmm", with a '.' for the comma, any number of
// digits in each field up to nine (a fraction of one or two digits is tenths or hundredths), and
// anything after the second time (position coordinates) ignored.
std::optional<cue_times> read_srt_timing(std::string_view line) noexcept;

// The cues of an SRT file's UTF-8 text, one at a time in the order the file stores them, read
// as they are asked for. A block is an optional number line, a timing line and
// the text lines up to the next block: a timing line, or a number line and a timing line, after a
// blank line. A cue's bytes are the stretch of its text lines, blank lines inside kept, which its
// payload joins as mkvmerge stores them; a cue with no text or no duration is left out.
class srt_cues {
public:
    // Cues of `text`, which must outlive the reader.
    explicit srt_cues(std::string_view text) noexcept : text_(text), lines_(text) {}

    // The next cue, its offset and size those of its bytes in the text; false after the last.
    bool next(cue& out) noexcept;
    // Blocks passed over so far, as not parsing or ending before they start.
    std::uint64_t passed_over() const noexcept { return passed_over_; }

private:
    void read_line(std::string_view line) noexcept;
    // Whether the line, the first after a blank one, begins a block: a timing line, or a number
    // line followed by one.
    bool block_start(std::string_view line) noexcept;
    // The same for the lines ahead, a number line and a timing line in the form nearly every file
    // writes, read without splitting them; false, reading nothing, for any other lines.
    bool usual_block_start() noexcept;
    bool timing_line(std::string_view line) noexcept;
    bool open(cue_times times) noexcept;
    bool pass_over() noexcept;
    void close() noexcept;

    std::string_view text_;
    text_lines lines_;
    std::optional<cue_times> open_;
    cue building_;  // its offset and size, while its text lines are read
    cue ready_cue_;
    bool ready_ = false;
    bool ended_ = false;
    bool after_blank_ = true;  // the start of the file is one
    bool passing_over_ = false;
    std::uint64_t passed_over_ = 0;
};

// Whether an SRT text's cues are in start-time order already, told without reading them: a
// search can then give them as it reads them. A few files that are in order may be told they are
// not, never the other way.
bool srt_in_start_order(std::string_view text) noexcept;

// The cues of an SRT file's UTF-8 text, as srt_cues reads them, in start-time order.
parsed_subtitles parse_srt(std::string_view text);

}  // namespace subtitle_file
