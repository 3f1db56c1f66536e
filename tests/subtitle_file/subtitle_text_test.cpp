/*
 * Checks that subtitle bytes come out as UTF-8 whether they start as UTF-8, as UTF-16 with a
 * byte-order mark, or in a legacy encoding that is detected or named. The table feeds the same
 * sentences in several encodings to one parameterized test and compares the results with one UTF-8
 * constant per language. Two separate tests cover what a table of texts can't show: that UTF-8
 * input is handed back in place, and that an unknown encoding name throws.
 */
#include "subtitle_file/subtitle_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/thrown_message.hpp"

namespace subtitle_file {
namespace {

using namespace std::string_literals;

// The same sentences in UTF-8 and in the legacy encodings such files come in.
const std::string french_utf8 = "Un caf\xC3\xA9 pr\xC3\xA8s de la cath\xC3\xA9" "drale, o\xC3\xB9 l'\xC3\xA9t\xC3\xA9 dernier nous avons mang\xC3\xA9 une cr\xC3\xAApe \xC3\xA0 la cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e.";
// One byte per accented letter, E9 for the é that takes C3 A9 in UTF-8. Literals are split where
// the next letter is a hex digit, as in "\xE9" "drale", because the escape would otherwise swallow
// the d.
const std::string french_cp1252 = "Un caf\xE9 pr\xE8s de la cath\xE9" "drale, o\xF9 l'\xE9t\xE9 dernier nous avons mang\xE9 une cr\xEApe \xE0 la cr\xE8me br\xFBl\xE9" "e.";
const std::string japanese_utf8 = "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\xE3\x80\x81\xE4\xB8\x96\xE7\x95\x8C\xE3\x80\x82\xE4\xBB\x8A\xE6\x97\xA5\xE3\x81\xAF\xE3\x81\x84\xE3\x81\x84\xE5\xA4\xA9\xE6\xB0\x97\xE3\x81\xA7\xE3\x81\x99\xE3\x81\xAD\xE3\x80\x82\xE6\x98\x8E\xE6\x97\xA5\xE3\x82\x82\xE6\x99\xB4\xE3\x82\x8C\xE3\x82\x8B\xE3\x81\xA7\xE3\x81\x97\xE3\x82\x87\xE3\x81\x86\xE3\x81\x8B\xE3\x80\x82";
// The second byte of a pair can be an ASCII letter: 81 followed by "A" is the ideographic comma,
// not a stray byte and a letter.
const std::string japanese_shift_jis = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\x81" "A\x90\xA2\x8A" "E\x81" "B\x8D\xA1\x93\xFA\x82\xCD\x82\xA2\x82\xA2\x93V\x8B" "C\x82\xC5\x82\xB7\x82\xCB\x81" "B\x96\xBE\x93\xFA\x82\xE0\x90\xB0\x82\xEA\x82\xE9\x82\xC5\x82\xB5\x82\xE5\x82\xA4\x82\xA9\x81" "B";
const std::string czech_utf8 = "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 \xC3\xBAp\xC4\x9Bl \xC4\x8F\xC3\xA1" "belsk\xC3\xA9 \xC3\xB3" "dy. \xC5\xA0\xC5\xA5" "astn\xC3\xBD \xC5\x98" "eho\xC5\x99.";
// The byte F8 is ř here but ø in Windows-1252, so the row that uses this text names its encoding.
const std::string czech_cp1250 = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy. \x8A\x9D" "astn\xFD \xD8" "eho\xF8.";

struct text_case {
    const char* name;
    // Rows with zero bytes need the s suffix on their literal; without it the string would end at
    // the first zero.
    std::string bytes;
    // Applies only to bytes that are not already UTF-8: czech_utf8 given with cp1250 must come
    // back unchanged.
    std::string named_encoding;
    std::string utf8;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// text_case. Failures then show the row's name instead of a dump of its contents.
void PrintTo(const text_case& c, std::ostream* out) { *out << c.name; }

class subtitle_text : public ::testing::TestWithParam<text_case> {};

TEST_P(subtitle_text, is_utf8_whatever_the_file_was_written_in) {
    const text_case& c = GetParam();
    // The result can point at memory it does not own, as utf8_is_not_copied shows, so this must
    // outlive the comparison.
    std::string storage;
    EXPECT_EQ(utf8_subtitle_text(c.bytes, c.named_encoding, storage), c.utf8);
}

// In the surrogate row, D83D DE00 joins into U+1F600, written F0 9F 98 80. The lone D800, the lone
// DC00 and the odd last byte each give one U+FFFD, while the b between them survives.
INSTANTIATE_TEST_SUITE_P(
    encodings, subtitle_text,
    ::testing::Values(
        text_case{"utf8", french_utf8, "", french_utf8},
        text_case{"utf8_bom_dropped", "\xEF\xBB\xBF" + french_utf8, "", french_utf8},
        text_case{"utf16_le_bom", "\xFF\xFEU\x00n\x00 \x00" "c\x00" "a\x00" "f\x00\xE9\x00 \x00p\x00r\x00\xE8\x00s\x00 \x00" "d\x00" "e\x00 \x00l\x00" "a\x00 \x00" "c\x00" "a\x00t\x00h\x00\xE9\x00" "d\x00r\x00" "a\x00l\x00" "e\x00,\x00 \x00o\x00\xF9\x00 \x00l\x00'\x00\xE9\x00t\x00\xE9\x00 \x00" "d\x00" "e\x00r\x00n\x00i\x00" "e\x00r\x00 \x00n\x00o\x00u\x00s\x00 \x00" "a\x00v\x00o\x00n\x00s\x00 \x00m\x00" "a\x00n\x00g\x00\xE9\x00 \x00u\x00n\x00" "e\x00 \x00" "c\x00r\x00\xEA\x00p\x00" "e\x00 \x00\xE0\x00 \x00l\x00" "a\x00 \x00" "c\x00r\x00\xE8\x00m\x00" "e\x00 \x00" "b\x00r\x00\xFB\x00l\x00\xE9\x00" "e\x00.\x00"s, "", french_utf8},
        text_case{"utf16_be_bom", "\xFE\xFF" "0S0\x93" "0k0a0o0\x01N\x16uL0\x02N\xCA" "e\xE5" "0o0D0DY)l\x17" "0g0Y0m0\x02" "f\x0E" "e\xE5" "0\x82" "ft0\x8C" "0\x8B" "0g0W0\x87" "0F0K0\x02"s, "", japanese_utf8},
        text_case{"utf16_surrogate_pair_and_lone_ones", "\xFF\xFE" "a\x00=\xD8\x00\xDE\x00\xD8" "b\x00\x00\xDC" "c"s, "",
                  "a\xF0\x9F\x98\x80\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"},
        text_case{"windows_1252_detected", french_cp1252, "", french_utf8},
        text_case{"shift_jis_detected", japanese_shift_jis, "", japanese_utf8},
        text_case{"named_encoding", czech_cp1250, "cp1250", czech_utf8},
        text_case{"named_encoding_not_applied_to_utf8", czech_utf8, "cp1250", czech_utf8},
        // The same on every system: U+FFFD for each byte that begins no character, and reading
        // goes on at the next byte.
        text_case{"bytes_no_text_in_the_named_encoding", "a\x81\nb\x81"s, "SHIFT_JIS", "a\xEF\xBF\xBD\nb\xEF\xBF\xBD"},
        text_case{"bad_pair_then_good_characters", "\x81\x20\x82\xA0" "a\x81"s, "SHIFT_JIS",
                  "\xEF\xBF\xBD \xE3\x81\x82" "a\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(subtitle_text, utf8_is_not_copied) {
    std::string storage;
    const std::string bytes = "1\n00:00:01,000 --> 00:00:02,000\nHi\n";
    // Compares addresses, not text: a copy with equal contents would fail here.
    EXPECT_EQ(utf8_subtitle_text(bytes, "", storage).data(), bytes.data());
}

TEST(subtitle_text, unknown_named_encoding_is_an_error) {
    std::string storage;
    // The bytes are deliberately not UTF-8, since a named encoding is not applied to UTF-8 text
    // and the bad name might then go unnoticed.
    EXPECT_EQ(cuesift::testing::thrown_message(
                  [&] { utf8_subtitle_text(czech_cp1250, "no-such-encoding", storage); }),
              "Unknown subtitle encoding: no-such-encoding");
}

}  // namespace
}  // namespace subtitle_file
