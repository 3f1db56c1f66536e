/*
 * Checks how control bytes are written for a terminal and for other outputs. Every row runs twice:
 * with true the controls must appear in caret notation, with false the text must come through
 * unchanged.
 */
#include "output/visible_controls.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cuesift {
namespace {

using namespace std::string_literals;

struct shown_case {
    const char* name;
    std::string text;
    std::string visible;  // for a terminal
};

// Caret notation flips bit 0x40 of the byte: 0x1b becomes "[" (0x5b) and 0x7f becomes "?" (0x3f).
// The row with a NUL needs the s suffix, as a plain literal would end at that byte.
const shown_case shown_cases[] = {
    {"plain_text", "Hello, world", "Hello, world"},
    {"escape_sequence", "a\x1b[2Jb", "a^[[2Jb"},
    {"window_title", "\x1b]0;owned\x07", "^[]0;owned^G"},
    {"line_ends", "one\r\ntwo\n", "one^M^Jtwo^J"},
    {"tab_kept", "a\tb", "a\tb"},
    {"nul_and_unit_separator", "\0\x1f"s, "^@^_"},
    {"delete", "a\x7f", "a^?"},
    {"utf8_and_bytes_above_delete_kept", "caf\xc3\xa9 \xc2\x9b\xff", "caf\xc3\xa9 \xc2\x9b\xff"},
    {"space_and_tilde_kept", " ~", " ~"},
    {"empty", "", ""},
};

TEST(visible_controls, terminal_gets_caret_notation_others_every_byte) {
    for (const shown_case& c : shown_cases) {
        // The prefix shows that append_shown adds to the string and keeps what it held.
        std::string out = "before:";
        append_shown(out, c.text, true);
        EXPECT_EQ(out, "before:" + c.visible) << c.name;
        out = "before:";
        append_shown(out, c.text, false);
        EXPECT_EQ(out, "before:" + c.text) << c.name;
    }
}

}  // namespace
}  // namespace cuesift
