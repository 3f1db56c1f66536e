#include "subtitle_file/subtitle_file_source.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string_view>
#include <string>
#include <vector>

#include "extract/subtitle_text_extractor.hpp"
#include "file/access_advice.hpp"
#include "subtitle_file/srt_parser.hpp"
#include "subtitle_file/subtitle_parser.hpp"
#include "support/copying_reader.hpp"

namespace subtitle_file {
namespace {

// SRT texts whose cues the file gives in start-time order, some stored so, some not.
struct srt_case {
    const char* name;
    std::string text;
    bool in_order;  // as the quick check tells it
};

const srt_case srt_cases[] = {
    {"in_order", "1\n00:00:01,000 --> 00:00:02,000\none\n\n2\n00:00:03,000 --> 00:00:04,000\ntwo\n", true},
    {"equal_starts_kept_in_file_order",
     "1\r\n00:00:01,000 --> 00:00:03,000\r\nlong\r\n\r\n2\r\n00:00:01,000 --> 00:00:02,000\r\nshort\r\n", true},
    {"out_of_order", "1\n00:00:05,000 --> 00:00:06,000\nlate\n\n2\n00:00:01,000 --> 00:00:02,000\nfirst\n", false},
    // Times of other forms compare as times, not as text.
    {"unusual_forms_in_order", "  0:00:09.5 --> 0:00:10.0\nnine\n\n00:00:10,000-->00:00:11,000\nten\n", true},
    {"unusual_forms_out_of_order", "0:00:10.0 --> 0:00:11.0\nten\n\n00:00:09,900 --> 00:00:11,000\nnine\n", false},
    // A timing line among a cue's text is text, but the check, which does not parse, takes the
    // file for one out of order: the cues are sorted, as they would be anyway.
    {"timing_line_in_text",
     "1\n00:00:05,000 --> 00:00:06,000\nfive\n00:00:01,000 --> 00:00:02,000\n\n"
     "2\n00:00:07,000 --> 00:00:08,000\nseven\n",
     false},
    // Arrows without times, in text or in broken blocks, say nothing of the order.
    {"arrows_without_times", "1\n00:00:01,000 --> 00:00:02,000\na --> b\n\n2\n0x --> 0y\nlost\n\n"
                             "3\n00:00:03,000 --> 00:00:04,000\n<b>bold</b> -> ok\n", true},
    // A timing line shorter than the usual one, after a short line: its start is read from its
    // own line, not from a window reaching back into the lines before it.
    {"short_timing_line_after_a_number_line",
     "1\n00:00:05,000 --> 00:00:06,000\nlate\n\n2\n0:00:01,50 --> 0:00:02,00\nfirst\n", false},
    {"short_timing_line_after_a_blank_line", "0:0:2,5-->0:0:3,4\n!\n\n0:0:01,00 -->0:0:3,4\nW", false},
    // Every arrow of a line reads the same time, the line's first.
    {"arrows_after_the_timing_on_its_line",
     "1\n00:00:01,000 --> 00:00:02,000 --> 00:00:00,500\none\n\n2\n00:00:03,000 --> 00:00:04,000\ntwo --> 0\n", true},
    {"damaged_blocks_counted",
     "junk\n\n1\n00:00:05,000 --> 00:00:04,000\nbackwards\n\n2\n00:00:06,000 --> 00:00:07,000\nok\n\n"
     "3\n00:00:08,000 --> 00:00:09,000\nlast\n",
     true},
    {"empty", "", true},
};

constexpr std::size_t all = std::numeric_limits<std::size_t>::max();

// The cues a source gives for a text, a line each with times in milliseconds, then its damage;
// the source stops after `most` cues, as a search that has found enough.
std::vector<std::string> source_lines(const std::string& text, std::size_t most = all) {
    matroska::test::copying_reader reader;
    const cuesift::no_access_advice advice;
    const auto source = open_subtitles(
        {{reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, advice, reader, "film.srt"}, {});
    std::vector<std::string> lines;
    for (cuesift::source_subtitle subtitle; lines.size() < most && source->next(subtitle);) {
        const cuesift::subtitle_times times = source->times();
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        lines.push_back(std::to_string(duration_cast<milliseconds>(times.start).count()) + "-" +
                        std::to_string(duration_cast<milliseconds>(*times.end).count()) + " " +
                        std::string(subtitle.text));
    }
    lines.push_back("damage: " + source->damage().value_or("none"));
    return lines;
}

// What the file gives read at once: its cues sorted, then the blocks passed over.
std::vector<std::string> parsed_lines(const std::string& text, std::size_t most = all) {
    const parsed_subtitles parsed = parse_subtitles(subtitle_format::srt, text);
    const auto extractor = cuesift::make_subtitle_text_extractor(codec_id(subtitle_format::srt));
    std::vector<std::string> lines;
    std::string joined;
    std::string shown;
    for (const cue& c : parsed.cues.cues()) {
        if (lines.size() == most) break;
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        const std::string_view payload = cue_payload(parsed, c, joined);
        extractor->extract({reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()}, shown);
        lines.push_back(std::to_string(duration_cast<milliseconds>(c.start).count()) + "-" +
                        std::to_string(duration_cast<milliseconds>(c.end).count()) + " " + shown);
    }
    const std::uint64_t count = parsed.passed_over;
    lines.push_back("damage: " + (count == 0 ? std::string("none")
                                             : "passed over " + std::to_string(count) +
                                                   (count == 1 ? " block" : " blocks") + " that did not parse"));
    return lines;
}

TEST(srt_start_order, told_without_parsing_and_never_wrongly) {
    for (const srt_case& c : srt_cases) {
        EXPECT_EQ(srt_in_start_order(c.text), c.in_order) << c.name;
    }
}

// Read as searched or at once, a file gives the same cues in the same order, and its damage is
// the whole file's however soon the search stops.
TEST(srt_file_source, gives_what_the_file_read_at_once_gives) {
    for (const srt_case& c : srt_cases) {
        for (const std::size_t most : {all, std::size_t{1}}) {
            EXPECT_EQ(source_lines(c.text, most), parsed_lines(c.text, most)) << c.name << ", at most " << most;
        }
    }
}

}  // namespace
}  // namespace subtitle_file
