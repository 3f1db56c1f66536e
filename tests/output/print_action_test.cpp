/*
 * Checks, byte for byte, the lines printed for matches, context and breaks between groups. Most
 * tests go through printed, which plays one whole file with a single match and returns the
 * captured output; context lines are driven directly. Colors and the showing of control bytes are
 * fixed when an action is built, while the display name arrives with begin_file, so that call has
 * to come before any line. The expected strings spell out the escape sequences, so a change in
 * their order or number fails a row.
 */
#include "output/print_action.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/capture_output.hpp"

namespace cuesift {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct line_case {
    const char* name;
    // Without a value the line starts at the time, and the separator after the name goes too.
    std::optional<std::string> file_name;
    bool colors;
    std::int64_t time;  // in nanoseconds
    std::string text;
    // Offset and length in bytes: {6, 5} in "Hello world" marks "world".
    match_span span;
    std::string line;
};

// With colors on, a match line holds the highlight sequences even when the span is empty: {2, 0}
// in "abc" gives "ab", red, reset, "c". Times are cut to milliseconds, so -999,999 ns becomes 0
// and loses its minus sign, while -1,999,999 ns becomes -1 ms and keeps it.
const line_case line_cases[] = {
    {"name_and_colours", "ep01.mkv", true, 83'456'000'000, "Hello world", {6, 5},
     "\x1b[35mep01.mkv\x1b[34m:\x1b[32m00:01:23.456\x1b[34m:\x1b[0mHello \x1b[31mworld\x1b[0m\n"},
    {"colours_without_name", std::nullopt, true, 83'456'000'000, "Hello world", {6, 5},
     "\x1b[32m00:01:23.456\x1b[34m:\x1b[0mHello \x1b[31mworld\x1b[0m\n"},
    {"name_without_colours", "ep01.mkv", false, 83'456'000'000, "Hello world", {6, 5},
     "ep01.mkv:00:01:23.456:Hello world\n"},
    {"neither_name_nor_colours", std::nullopt, false, 83'456'000'000, "Hello world", {6, 5},
     "00:01:23.456:Hello world\n"},
    {"inverted_match_highlights_nothing", std::nullopt, true, 3'723'004'000'000, "Good night", {0, 0},
     "\x1b[32m01:02:03.004\x1b[34m:\x1b[0m\x1b[31m\x1b[0mGood night\n"},
    {"empty_match_inside_the_text", std::nullopt, true, 0, "abc", {2, 0},
     "\x1b[32m00:00:00.000\x1b[34m:\x1b[0mab\x1b[31m\x1b[0mc\n"},
    {"match_at_the_end", std::nullopt, true, 0, "abc", {1, 2},
     "\x1b[32m00:00:00.000\x1b[34m:\x1b[0ma\x1b[31mbc\x1b[0m\n"},
    {"match_of_the_whole_text", std::nullopt, true, 0, "abc", {0, 3},
     "\x1b[32m00:00:00.000\x1b[34m:\x1b[0m\x1b[31mabc\x1b[0m\n"},
    {"empty_text", std::nullopt, true, 0, "", {0, 0},
     "\x1b[32m00:00:00.000\x1b[34m:\x1b[0m\x1b[31m\x1b[0m\n"},
    // A regular expression may end a match inside a multi-byte character.
    {"escape_between_the_bytes_of_a_character", std::nullopt, true, 0, "\xc3\xa9t\xc3\xa9",
     {0, 1}, "\x1b[32m00:00:00.000\x1b[34m:\x1b[0m\x1b[31m\xc3\x1b[0m\xa9t\xc3\xa9\n"},
    {"line_feeds_and_escapes_in_the_text_kept", std::nullopt, false, 1'000'000, "a\nb\x1b[1m", {0, 1},
     "00:00:00.001:a\nb\x1b[1m\n"},
    {"braces_and_percent_signs_printed_unchanged", "{}%T.mkv", false, 0, "{:%T} 100%", {0, 1},
     "{}%T.mkv:00:00:00.000:{:%T} 100%\n"},
    {"empty_display_name", "", false, 0, "x", {0, 1}, ":00:00:00.000:x\n"},
    {"negative_time", std::nullopt, false, -1'500'000'000, "x", {0, 1}, "-00:00:01.500:x\n"},
    {"time_truncated_toward_zero", std::nullopt, false, 1'999'999, "x", {0, 1}, "00:00:00.001:x\n"},
    {"negative_time_under_a_millisecond", std::nullopt, false, -999'999, "x", {0, 1},
     "00:00:00.000:x\n"},
    {"negative_time_truncated_toward_zero", std::nullopt, false, -1'999'999, "x", {0, 1},
     "-00:00:00.001:x\n"},
    {"day_long_time", "a", true, 90'000'000'000'000, "x", {0, 1},
     "\x1b[35ma\x1b[34m:\x1b[32m25:00:00.000\x1b[34m:\x1b[0m\x1b[31mx\x1b[0m\n"},
};

// Plays one file with one match. The path "dir/file.mkv" is in none of the expected lines, so
// printing it in place of the display name would fail the tests.
std::string printed(print_action& action, const std::optional<std::string>& file_name,
                    nanoseconds time, const std::string& text, match_span span) {
    // The event holds a pointer to this track, so the track has to live until match returns.
    const subtitle_track track{3, "S_TEXT/UTF8", "", std::nullopt, std::nullopt};
    return testing::capture_output([&] {
        action.begin_file(searched_file{"dir/file.mkv", file_name});
        action.match(subtitle_event{&track, 0, text, span, time});
        action.end_file(searched_file{"dir/file.mkv", file_name}, file_outcome{});
    });
}

TEST(print_action, writes_each_line_whole) {
    for (const line_case& c : line_cases) {
        print_action action(c.colors, false);
        EXPECT_EQ(printed(action, c.file_name, nanoseconds(c.time), c.text, c.span), c.line) << c.name;
    }
}

// The display name belongs to the file being searched, not to the one before it.
TEST(print_action, takes_each_files_name_at_its_start) {
    // The same action prints both files. If begin_file kept the old name when it gets none, the
    // second line would still start with "a.mkv:".
    print_action action(false, false);
    EXPECT_EQ(printed(action, "a.mkv", nanoseconds(0), "x", {0, 1}), "a.mkv:00:00:00.000:x\n");
    EXPECT_EQ(printed(action, std::nullopt, nanoseconds(0), "x", {0, 1}), "00:00:00.000:x\n");
}

// Context lines read like grep's: `-` for both separators, nothing highlighted; `--` between
// groups, in the separator colour.
TEST(print_action, writes_context_lines_and_breaks) {
    const subtitle_track track{3, "S_TEXT/UTF8", "", std::nullopt, std::nullopt};
    struct {
        const char* name;
        std::optional<std::string> file_name;
        bool colors;
        std::int64_t time;
        std::string lines;
    } const cases[] = {
        {"name_and_colours", "ep01.mkv", true, 83'456'000'000,
         "\x1b[35mep01.mkv\x1b[34m-\x1b[32m00:01:23.456\x1b[34m-\x1b[0mHello world\n"
         "\x1b[34m--\x1b[0m\n"},
        {"colours_without_name", std::nullopt, true, 83'456'000'000,
         "\x1b[32m00:01:23.456\x1b[34m-\x1b[0mHello world\n\x1b[34m--\x1b[0m\n"},
        {"name_without_colours", "ep01.mkv", false, 83'456'000'000,
         "ep01.mkv-00:01:23.456-Hello world\n--\n"},
        {"negative_time", std::nullopt, false, -7'000'000, "-00:00:00.007-Hello world\n--\n"},
    };
    for (const auto& c : cases) {
        print_action action(c.colors, false);
        const std::string written = testing::capture_output([&] {
            action.begin_file(searched_file{"dir/file.mkv", c.file_name});
            // The span is left empty. Unlike a match with an empty span, a context line must not
            // hold even an empty pair of highlight sequences.
            action.context(subtitle_event{&track, 0, "Hello world", {}, nanoseconds(c.time)});
            action.context_break();
        });
        EXPECT_EQ(written, c.lines) << c.name;
    }
}

// For a terminal, the control bytes of the name and the text are shown, not sent: the match is
// highlighted around what is shown of it, and the colours stay escape sequences.
TEST(print_action, shows_control_bytes_of_name_and_text) {
    // Spans count the bytes of the original text, not of what is shown. In the text below, "a",
    // the escape byte and "[2J" fill offsets 0 to 4, so {5, 2} covers "b" and the carriage return.
    // They are shown as "b^M", three characters, all of them inside the highlight. The tab is
    // passed on unchanged.
    const struct {
        const char* name;
        bool colors;
        std::string line;
    } cases[] = {
        {"colours", true,
         "\x1b[35mt^[]0;x^G.mkv\x1b[34m:\x1b[32m00:00:00.000\x1b[34m:\x1b[0ma^[[2J\x1b[31mb^M\x1b[0m^?\tc\n"},
        {"no_colours", false, "t^[]0;x^G.mkv:00:00:00.000:a^[[2Jb^M^?\tc\n"},
    };
    for (const auto& c : cases) {
        print_action action(c.colors, true);
        EXPECT_EQ(printed(action, "t\x1b]0;x\x07.mkv", nanoseconds(0), "a\x1b[2Jb\r\x7f\tc", {5, 2}),
                  c.line)
            << c.name;
    }
}

// A span that does not lie inside the text fails that file's search instead of reading past it.
TEST(print_action, rejects_a_span_outside_the_text) {
    print_action action(true, false);
    // "abc" has three bytes. {4, 0} starts past the end and {2, 2} would end at 4. The last span
    // has the largest possible length: 1 plus that length wraps to 0, so a check that simply adds
    // the two and compares the sum with the size would let it through.
    for (const match_span bad : {match_span{4, 0}, match_span{2, 2}, match_span{1, ~std::uint64_t{0}}}) {
        // The exception leaves through capture_output, whose guard puts standard output back while
        // the stack unwinds.
        EXPECT_THROW(printed(action, std::nullopt, nanoseconds(0), "abc", bad), std::out_of_range);
    }
    // An empty span right at the end is still inside the text. The action is the one that has just
    // thrown three times, so this also shows that it can go on to another file.
    EXPECT_NO_THROW(printed(action, std::nullopt, nanoseconds(0), "abc", {3, 0}));
}

}  // namespace
}  // namespace cuesift
