#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "subtitle_file/srt_parser.hpp"
#include "subtitle_file/subtitle_parser.hpp"

namespace subtitle_file {
namespace {

// Reserves the full size first, so building millions of lines does not move the text again and
// again.
std::string repeated(std::string_view unit, std::size_t count) {
    std::string out;
    out.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) out.append(unit);
    return out;
}

// The fixed seed gives the same bytes on each run, which the expected cue counts depend on. The
// cast keeps the low eight bits of each generated number.
std::string random_bytes(std::size_t size) {
    std::mt19937 generator(22);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(generator());
    return out;
}

constexpr std::size_t megabytes = std::size_t{1} << 20;

struct hostile_case {
    const char* name;
    subtitle_format format;
    // A function rather than a string, so that a text of 64 megabytes exists just while its own
    // test runs and not for the whole table at once.
    std::function<std::string()> text;
    std::size_t cues;
};

// Makes GoogleTest print a failing row by its name instead of the raw bytes of the struct.
void PrintTo(const hostile_case& c, std::ostream* out) { *out << c.name; }

class hostile_text : public ::testing::TestWithParam<hostile_case> {};

// Every input ends in one pass, the bytes its cues store beside the text no more than twice the
// text; the cues it gives are those a player would show.
TEST_P(hostile_text, parses_in_bounds) {
    const hostile_case& c = GetParam();
    // Must live as long as parsed, because SRT and WebVTT cues are views into it.
    const std::string text = c.text();
    const parsed_subtitles parsed = parse_subtitles(c.format, text);
    EXPECT_EQ(parsed.cues.cues().size(), c.cues);
    EXPECT_LE(parsed.cues.stored_bytes(), 2 * text.size());
    // SRT and WebVTT cues view the text; only ASS events, whose fields are reordered, are copied.
    if (c.format != subtitle_format::ass) {
        // Stricter than the limit above: a single copied cue in these formats fails the test.
        EXPECT_EQ(parsed.cues.stored_bytes(), 0u);
    }
}

const std::string srt_timing = "00:00:01,000 --> 00:00:02,000\n";

// The quick pass that tells whether an SRT file's cues are in order reads each line once, also
// when a line holds millions of arrows or leads them with megabytes of blanks; it may take such a
// file for one out of order, never the other way.
TEST(hostile_srt_order, the_order_pass_reads_each_line_once) {
    const std::string first = "1\n" + srt_timing + "x\n\n";
    EXPECT_TRUE(srt_in_start_order(first + repeated("-->", 4'000'000) + "\n"));
    EXPECT_TRUE(srt_in_start_order(first + std::string(16 * megabytes, ' ') + repeated("-->", 4'000'000)));
    // Each arrow but the first has a time before it, on a line that starts with none.
    EXPECT_TRUE(srt_in_start_order(first + "x" + repeated("00:00:00,500 -->", 1'000'000)));
    EXPECT_FALSE(srt_in_start_order(random_bytes(16 * megabytes) + "\n" + first + "0:0:0,5 -->\n"));
}
const std::string ass_events = "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

// A count follows from the repeated unit. The unit with a broken timing holds two blocks and only
// the first is readable, so 200,000 units give 200,000 cues; a Dialogue and Comment pair gives
// one. Text that never ends its block stays one cue, however many lines it has.
INSTANTIATE_TEST_SUITE_P(
    inputs, hostile_text,
    ::testing::Values(
        hostile_case{"srt_line_of_64_megabytes", subtitle_format::srt,
                     [] { return "1\n" + srt_timing + std::string(64 * megabytes, 'x'); }, 1},
        hostile_case{"srt_unterminated_block", subtitle_format::srt,
                     [] { return "1\n" + srt_timing + repeated("text\n", 2'000'000); }, 1},
        hostile_case{"srt_many_blocks_and_broken_timings", subtitle_format::srt,
                     [] { return repeated("1\n" + srt_timing + "a\n\n2\n99999999999:00:00,000 --> 0:0:0,0\nb\n\n", 200'000); },
                     200'000},
        hostile_case{"srt_nul_bytes", subtitle_format::srt,
                     [] { return "1\n" + srt_timing + std::string(1000, '\0') + "\n"; }, 1},
        hostile_case{"srt_binary", subtitle_format::srt, [] { return random_bytes(16 * megabytes); }, 0},
        hostile_case{"ass_line_of_64_megabytes", subtitle_format::ass,
                     [] { return ass_events + "Dialogue: 0,0:00:01.00,0:00:02.00,D,,0,0,0,," + std::string(64 * megabytes, ','); }, 1},
        hostile_case{"ass_many_events", subtitle_format::ass,
                     [] { return ass_events + repeated("Dialogue: 0,0:00:01.00,0:00:02.00,D,,0,0,0,,x\nComment: x\n", 500'000); },
                     500'000},
        hostile_case{"ass_binary", subtitle_format::ass, [] { return ass_events + random_bytes(16 * megabytes); }, 0},
        hostile_case{"webvtt_line_of_64_megabytes", subtitle_format::webvtt,
                     [] { return "WEBVTT\n\n00:01.000 --> 00:02.000\n" + std::string(64 * megabytes, '-'); }, 1},
        hostile_case{"webvtt_arrows_only", subtitle_format::webvtt,
                     [] { return "WEBVTT\n\n" + repeated("-->\n", 4'000'000); }, 0},
        hostile_case{"webvtt_unterminated_cue", subtitle_format::webvtt,
                     [] { return "WEBVTT\n\n00:01.000 --> 00:02.000\n" + repeated("text\n", 2'000'000); }, 1},
        hostile_case{"webvtt_binary", subtitle_format::webvtt, [] { return "WEBVTT\n" + random_bytes(16 * megabytes); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace subtitle_file
