/*
 * Checks how a subtitle format is told from a file's first bytes alone. Each row pairs such bytes
 * with the expected format, or with none, and one parameterized test runs the probe over them.
 * Rows in UTF-16 are built by a helper, since their zero bytes would cut short a string made from
 * a plain literal.
 */
#include "subtitle_file/subtitle_probe.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace subtitle_file {
namespace {

struct probe_case {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string first_bytes;
    std::optional<subtitle_format> format;
};

// ASCII text in UTF-16 after its byte-order mark.
std::string utf16(std::string_view ascii, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        // The zero byte goes first in big-endian order: '[' becomes 00 5B there and 5B 00 in
        // little-endian. This holds for ASCII only, where the high byte is zero.
        bytes.push_back(big_endian ? '\0' : c);
        bytes.push_back(big_endian ? c : '\0');
    }
    return bytes;
}

class probe : public ::testing::TestWithParam<probe_case> {};

TEST_P(probe, tells_the_kind_by_content) {
    EXPECT_EQ(probe_subtitle_format(GetParam().first_bytes), GetParam().format);
}

// The rows without a format are near misses: WEBVTT run on into another letter, a cue number with
// no timing line after it, a timing line that follows ordinary text.
INSTANTIATE_TEST_SUITE_P(
    signatures, probe,
    ::testing::Values(
        probe_case{"srt_numbered", "1\r\n00:00:01,000 --> 00:00:02,000\r\nHi", subtitle_format::srt},
        probe_case{"srt_unnumbered_after_blank_lines", "\n\n00:00:01.000 --> 00:00:02.000\nHi", subtitle_format::srt},
        probe_case{"srt_utf8_bom", "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\n", subtitle_format::srt},
        probe_case{"srt_utf16_le_bom", utf16("1\r\n00:00:01,000 --> 00:00:02,000\r\n", false),
                   subtitle_format::srt},
        probe_case{"ass_utf16_be_bom", utf16("[Script Info]\n", true), subtitle_format::ass},
        probe_case{"webvtt", "WEBVTT\n\n", subtitle_format::webvtt},
        probe_case{"webvtt_with_title_and_bom", "\xEF\xBB\xBFWEBVTT - A title\n", subtitle_format::webvtt},
        probe_case{"webvtt_alone", "WEBVTT", subtitle_format::webvtt},
        probe_case{"ass_script_info", "[Script Info]\r\nTitle: x\r\n", subtitle_format::ass},
        probe_case{"ass_after_comments", "; made by hand\n[script info]\n", subtitle_format::ass},
        probe_case{"ass_events_first", "[Events]\nFormat: Start, End, Text\n", subtitle_format::ass},
        probe_case{"ebml_magic", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01", std::nullopt},
        probe_case{"webvtt_word_followed_by_more", "WEBVTTX\n", std::nullopt},
        probe_case{"number_then_text", "1\nHello\n", std::nullopt},
        probe_case{"plain_text", "Hello\n00:00:01,000 --> 00:00:02,000\n", std::nullopt},
        probe_case{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace subtitle_file
