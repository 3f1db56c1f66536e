#include "extract/webm_webvtt_text_extractor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "extract/extract_case.hpp"
#include "extract/webvtt_text_extractor.hpp"

namespace cuesift {
namespace {

using testing::extract_case;
using testing::extract_text;
using testing::span_of;
using namespace std::string_literals;

class webm_webvtt_extract : public ::testing::TestWithParam<extract_case> {};

TEST_P(webm_webvtt_extract, gives_exact_text) {
    const extract_case& c = GetParam();
    EXPECT_EQ(extract_text(webm_webvtt_text_extractor(), span_of(c.payload)), c.expected);
}

// A block is the cue identifier, a line break, the cue settings, a line break, then the cue text.
INSTANTIATE_TEST_SUITE_P(
    blocks, webm_webvtt_extract,
    ::testing::Values(
        extract_case{"identifier_and_settings_dropped",
                     "intro-1\nalign:start position:10%\n<v Nadia>Tickets, please.",
                     "Tickets, please."},
        extract_case{"empty_identifier_and_settings", "\n\nHello world!", "Hello world!"},
        extract_case{"crlf_terminators", "intro-1\r\nposition:10%\r\nHi\r\nthere", "Hi there"},
        extract_case{"lf_then_crlf", "intro-1\nposition:10%\r\nHi", "Hi"},
        extract_case{"lone_cr_is_no_terminator", "id\rposition:10%\nline:0\nHi", "Hi"},
        extract_case{"cue_text_lines_become_spaces", "id\n\nOne\nTwo\n", "One Two"},
        extract_case{"setting_words_in_cue_text_stay", "\n\nposition:10% is a setting",
                     "position:10% is a setting"},
        extract_case{"nothing_after_the_second_terminator", "intro-1\nalign:start\n", ""},
        extract_case{"one_terminator_taken_whole", "position:10%\n<i>Hi</i>",
                     "position:10% Hi"},
        extract_case{"no_terminator_taken_whole", "<v Bob>Hello&nbsp;there", "Hello there"},
        extract_case{"empty_block", "", ""},
        extract_case{"nul_before_the_terminators_leaves_the_identifier",
                     "intro-1\0\nalign:start\nHi"s, "intro-1"},
        extract_case{"nul_in_cue_text", "\n\nHi\0junk\nmore"s, "Hi"}),
    [](const auto& info) { return testing::case_name(info.param); });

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
