/*
 * Checks how ASS and SSA scripts become cues, and which of the two formats a script is taken for.
 * Rows of subtitle_parse pair a script with its expected cues, whose payload starts with the
 * event's place in the script, followed by Layer, Style, Name, the three margins, Effect and Text.
 * Start and end leave the payload and become the cue's times, and cues are sorted by start. Other
 * tests call parse_ass directly for the format and for a script with a huge Format line.
 */
#include "subtitle_file/ass_parser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "subtitle_file/parse_case.hpp"

namespace subtitle_file {
namespace {

using testing::parse_case;

// Ends in a Format line of ten fields, so a row only appends its events. Nine commas separate the
// fields and later ones belong to Text. Digits after the dot of a time count hundredths however
// many there are: 12.5 is 12 s and 5 hundredths, 12050 ms, and 13.123 is 13 s and 123 hundredths,
// 14230 ms.
const std::string ass_head =
    "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\nFormat: Name, Fontname\nStyle: Default,Arial\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

// Each row's payloads are those mkvmerge stores for the same script, except where a comment says.
INSTANTIATE_TEST_SUITE_P(
    ass_events, subtitle_parse,
    ::testing::Values(
        parse_case{"read_order_fields_and_sorting", subtitle_format::ass,
                   ass_head +
                       "Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,Third {\\i1}in{\\i0} file\n"
                       "Dialogue: 0,0:00:01.00,0:00:02.50,Default,Bob,0,0,0,,First\\Nline, with commas\n"
                       "Comment: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,A comment\n"
                       "Dialogue: 1,0:00:01.00,0:00:03.00,Sign,,10,20,30,fx,Same start\r\n",
                   {{1000, 2500, "1,0,Default,Bob,0,0,0,,First\\Nline, with commas"},
                    {1000, 3000, "2,1,Sign,,10,20,30,fx,Same start"},
                    {5000, 6000, "0,0,Default,,0,0,0,,Third {\\i1}in{\\i0} file"}}},
        parse_case{"format_line_decides_the_order", subtitle_format::ass,
                   "[Events]\nFormat: Start, End, Style, Layer, Text\n"
                   "Dialogue: 0:00:01.00,0:00:02.00,Default,3,Text, with comma\n",
                   {{1000, 2000, "0,3,Default,,,,,,Text, with comma"}}},
        parse_case{"hundredths_whatever_their_digits", subtitle_format::ass,
                   ass_head + "Dialogue: 0,0:00:12.5,0:00:13.123,Default,,0,0,0,,  odd digits  \t\n",
                   {{12050, 14230, "0,0,Default,,0,0,0,,  odd digits"}}},
        parse_case{"empty_text_and_missing_fields_kept", subtitle_format::ass,
                   ass_head + "Dialogue: 0,0:00:14.00,0:00:15.00,Default,,0,0,0,,\n"
                              "Dialogue: 0,0:00:20.00,0:00:21.00,Default,,0,0,0\n",
                   {{14000, 15000, "0,0,Default,,0,0,0,,"}, {20000, 21000, "1,0,Default,,0,0,0,,"}}},
        parse_case{"zero_length_kept", subtitle_format::ass,
                   ass_head + "Dialogue: 0,0:00:07.00,0:00:07.00,Default,,0,0,0,,zero\n",
                   {{7000, 7000, "0,0,Default,,0,0,0,,zero"}}},
        parse_case{"key_in_any_case", subtitle_format::ass,
                   ass_head + "dialogue: 0,0:00:16.00,0:00:17.00,Default,,0,0,0,,lower case\n",
                   {{16000, 17000, "0,0,Default,,0,0,0,,lower case"}}},
        // mkvmerge passes over a Dialogue: with no space after it; players read it.
        parse_case{"no_space_after_key", subtitle_format::ass,
                   ass_head + "Dialogue:0,0:00:10.50,0:00:11.12,Default,,0,0,0,,nospace\n",
                   {{10500, 11120, "0,0,Default,,0,0,0,,nospace"}}},
        parse_case{"ssa_marked_field_not_stored", subtitle_format::ass,
                   "[Script Info]\nScriptType: v4.00\n\n[Events]\n"
                   "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                   "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,NTP,0000,0000,0000,!Effect,SSA text, here\n",
                   {{1000, 2000, "0,,Default,NTP,0000,0000,0000,!Effect,SSA text, here"}}},
        parse_case{"dialogue_outside_events_ignored", subtitle_format::ass,
                   "[Script Info]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,not an event\n",
                   {}}),
    testing::case_name);

// The number closing a row is how many events must be passed over, and no cue may come from them.
// Read as 60 + 80 seconds, the start 0:01:80.00 is 140 s, past its end at 21 s. "Dialogue: 0" has
// no times at all and still counts, which makes three in the second row.
INSTANTIATE_TEST_SUITE_P(
    ass_damaged_events, subtitle_parse,
    ::testing::Values(
        parse_case{"ends_before_it_starts", subtitle_format::ass,
                   ass_head + "Dialogue: 0,0:00:09.00,0:00:08.00,Default,,0,0,0,,backwards\n"
                              "Dialogue: 0,0:01:80.00,0:00:21.00,Default,,0,0,0,,eighty seconds\n",
                   {}, 2},
        parse_case{"unreadable_times", subtitle_format::ass,
                   ass_head + "Dialogue: 0,0:00:x.00,0:00:02.00,Default,,0,0,0,,bad\n"
                              "Dialogue: 0,99999999999:00:00.00,0:00:02.00,Default,,0,0,0,,absurd\n"
                              "Dialogue: 0\n",
                   {}, 3}),
    testing::case_name);

struct format_case {
    const char* name;
    std::string text;
    subtitle_format format;
};

// Kept apart from subtitle_parse because these scripts hold no events; what they check is the
// format found by the parser, not cues.
class ass_format : public ::testing::TestWithParam<format_case> {};

TEST_P(ass_format, told_by_the_script) {
    EXPECT_EQ(parse_ass(GetParam().text).format, GetParam().format);
}

// ScriptType decides when it is present, in either letter case, and the plus sign separates ASS
// from SSA. Without it a [V4 Styles] section means SSA, and a script with neither is taken for
// ASS.
INSTANTIATE_TEST_SUITE_P(
    script_kinds, ass_format,
    ::testing::Values(format_case{"script_type_ass", "[Script Info]\nScriptType: v4.00+\n", subtitle_format::ass},
                      format_case{"script_type_ssa", "[Script Info]\nScriptType: V4.00\n", subtitle_format::ssa},
                      format_case{"ssa_styles_section", "[Script Info]\n\n[V4 Styles]\n", subtitle_format::ssa},
                      format_case{"script_type_wins_over_styles",
                                  "[Script Info]\nScriptType: v4.00+\n\n[V4 Styles]\n", subtitle_format::ass},
                      format_case{"nothing_said", "[Events]\n", subtitle_format::ass}),
    [](const auto& info) { return std::string(info.param.name); });

// A Format line of millions of fields costs each event only its own commas.
TEST(ass_parse_bounds, huge_format_line_with_many_events) {
    // The commas add four million nameless fields after Text. Walking them for each of the 20,000
    // events would take 80 billion steps, so a parser that does so shows up as a test that hardly
    // ends.
    std::string text = "[Events]\nFormat: Start, End, Text" + std::string(4'000'000, ',') + "\n";
    for (int i = 0; i < 20'000; ++i) text += "Dialogue: 0:00:01.00,0:00:02.00,x\n";
    const parsed_subtitles parsed = parse_ass(text);
    // Must hold before the next line, because front on an empty list of cues is undefined.
    ASSERT_EQ(parsed.cues.cues().size(), 20'000u);
    // The 0 is the event's place in the script, then come seven empty fields the Format line does
    // not name, then the text. Text is still found although it is not the last field here.
    EXPECT_EQ(parsed.cues.bytes(parsed.cues.cues().front()), "0,,,,,,,,x");
}

}  // namespace
}  // namespace subtitle_file
