#include "extract/webm_webvtt_text_extractor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "extract/extract_case.hpp"
#include "extract/webvtt_text_extractor.hpp"

namespace cuesift {
namespace {

using testing::extract_text;
using testing::extracted;
using testing::row_name;
using testing::rows_of;
using testing::span_of;
using namespace std::string_literals;

// A block is the cue identifier, a line break, the cue settings, a line break, then the cue text.
INSTANTIATE_TEST_SUITE_P(
    webm_webvtt_blocks, extracted,
    rows_of("D_WEBVTT/SUBTITLES", {
        {"identifier_and_settings_dropped",
         "intro-1\nalign:start position:10%\n<v Nadia>Tickets, please.",
         "Tickets, please."},
        {"empty_identifier_and_settings", "\n\nHello world!", "Hello world!"},
        {"crlf_terminators", "intro-1\r\nposition:10%\r\nHi\r\nthere", "Hi there"},
        {"lf_then_crlf", "intro-1\nposition:10%\r\nHi", "Hi"},
        {"lone_cr_is_no_terminator", "id\rposition:10%\nline:0\nHi", "Hi"},
        {"cue_text_lines_become_spaces", "id\n\nOne\nTwo\n", "One Two"},
        {"setting_words_in_cue_text_stay", "\n\nposition:10% is a setting",
         "position:10% is a setting"},
        {"nothing_after_the_second_terminator", "intro-1\nalign:start\n", ""},
        {"one_terminator_taken_whole", "position:10%\n<i>Hi</i>",
         "position:10% Hi"},
        {"no_terminator_taken_whole", "<v Bob>Hello&nbsp;there", "Hello there"},
        {"empty_block", "", ""},
        {"nul_before_the_terminators_leaves_the_identifier",
         "intro-1\0\nalign:start\nHi"s, "intro-1"},
        {"nul_in_cue_text", "\n\nHi\0junk\nmore"s, "Hi"}}),
    row_name);

// The cue text after any identifier and settings, with either terminator, gives exactly what the
// WebVTT steps give for it alone: the worked examples hold for the cue text.
TEST(webm_webvtt_extract_cue_text, same_text_as_the_cue_text_alone) {
    const std::string cue_texts[] = {
        "<v Bob>Hello&nbsp;there</v>\nBye\n", "  <i>Hi</i>  ",
        "<c.yellow>One</c>\r\n<00:00:01.500>Two", "Tom&nbsp;&amp;&nbsp;Jerry",
        "a&nbsp;\nb", "&nbsp;", "", "line one\nline two",
    };
    const std::string headers[] = {"\n\n", "intro-1\nalign:start position:10%\n",
                                   "intro-1\r\nline:0 size:50%\r\n", "\r\n\n"};
    for (const std::string& header : headers) {
        for (const std::string& cue_text : cue_texts) {
            SCOPED_TRACE(header + cue_text);
            EXPECT_EQ(extract_text(webm_webvtt_text_extractor(), span_of(header + cue_text)),
                      extract_text(webvtt_text_extractor(), span_of(cue_text)));
        }
    }
    EXPECT_EQ(extract_text(webvtt_text_extractor(), span_of("<v Bob>Hello&nbsp;there</v>\nBye\n")),
              "Hello there Bye");
}

}  // namespace
}  // namespace cuesift
