/*
 * Checks the VobSub decoder against recorded tracks and against packets built byte by byte. For a
 * recorded track, decode_track feeds the stored frames in order to one decoder and returns the
 * pictures with the damage count, which the tests compare with the drawn originals. For the rest,
 * packet() lays out a tiny well-formed packet, and tests alter its bytes or append commands to see
 * what is still shown and whether damage is counted. A decoder carries its damage count and
 * drawing budget from one packet to the next, so whether a test shares a decoder or makes a fresh
 * one matters. The settings parser is also tested on its own.
 */
#include "image/vobsub_decoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/byte_writer.hpp"
#include "support/ebml_writer.hpp"
#include "support/drawn_subtitles.hpp"

namespace cuesift {
namespace {

using byte_writer::bytes;
using byte_writer::cat;
using drawn_subtitles::folder;
using ebml_writer::span_of;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Overload beside the imported ebml_writer::span_of, so settings held as text and packets held as
// bytes reach the decoder through the same call.
byte_span span_of(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// The fixture's pictures, and the frames they came from.
struct decoded_track {
    drawn_subtitles::stored_track track;
    // A packet that decodes to nothing leaves no entry, so an index here matches a frame's index
    // only when the two sizes are equal.
    std::vector<image_subtitle> subtitles;
    std::uint64_t damaged = 0;
};

decoded_track decode_track(const std::string& file) {
    decoded_track out{drawn_subtitles::read_track(folder / file), {}, 0};
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(out.track.codec_id, "S_VOBSUB");
    const auto& private_bytes = out.track.codec_private;
    vobsub_decoder decoder({private_bytes.data(), private_bytes.size()});
    for (const auto& frame : out.track.frames) {
        if (auto shown = decoder.decode(span_of(frame.payload), frame.time, frame.duration)) {
            out.subtitles.push_back(std::move(*shown));
        }
    }
    // Read after the loop, since the count grows as frames are decoded.
    out.damaged = decoder.damaged();
    return out;
}

// Both fields, the palette, the four colours and their contrast, start and stop delays, and a
// packet without a stop, whose end is its block's.
TEST(vobsub_decoder, shows_each_packet_as_drawn) {
    const decoded_track decoded = decode_track("vobsub_features.mkv");
    const auto drawn = drawn_subtitles::read_drawn("vobsub_features");
    drawn_subtitles::expect_drawn(decoded.subtitles, drawn, std::chrono::microseconds{1});
    EXPECT_EQ(decoded.damaged, 0u);
    // Must stop the test on a mismatch: the loop below pairs subtitle i with frame i, and one
    // packet without a picture would shift the pairs.
    ASSERT_EQ(decoded.subtitles.size(), decoded.track.frames.size());
    bool without_stop = false;
    for (std::size_t i = 0; i < drawn.subtitles.size(); ++i) {
        if (drawn.subtitles[i].end_ms) continue;
        without_stop = true;
        const auto& frame = decoded.track.frames[i];
        ASSERT_TRUE(frame.duration);
        EXPECT_EQ(decoded.subtitles[i].end, frame.time + *frame.duration);
    }
    // Without this, a fixture in which each packet had a stop would pass with the loop having
    // checked nothing.
    EXPECT_TRUE(without_stop);
}

TEST(vobsub_decoder, shows_the_dialogue_as_drawn) {
    const decoded_track decoded = decode_track("vobsub_dialogue.mkv");
    drawn_subtitles::expect_drawn(decoded.subtitles, drawn_subtitles::read_drawn("vobsub_dialogue"),
                                  std::chrono::microseconds{1});
    EXPECT_EQ(decoded.damaged, 0u);
}

TEST(vobsub_settings, reads_size_palette_and_custom_colours) {
    struct row {
        const char* name;
        std::string_view text;
        std::uint32_t width, height;
        std::uint8_t palette_1, palette_15;
        bool custom;
        std::array<std::uint8_t, 4> custom_luma;
        std::array<bool, 4> transparent;
    };
    // Greys keep their value as luma, while the red FF0000 becomes 76. Each tridx digit marks one
    // colour as transparent, so 1001 gives the first and the last. A missing or unreadable size
    // leaves 720x480, unreadable palette entries stay 0, and custom colours that are off or
    // incomplete leave their fields at zero.
    const row rows[] = {
        {"as mkvmerge keeps it",
         "# VobSub index file, v7\r\nsize: 720x576\r\npalette: 000000, ffffff, 808080, 000000, 000000, "
         "000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, FF0000\r\n",
         720, 576, 255, 76, false, {}, {}},
        {"custom colours",
         "size: 1920x1080\ncustom colors: ON, tridx: 1001, colors: 000000, ffffff, 808080, 404040\n", 1920,
         1080, 0, 0, true, {0, 255, 128, 64}, {true, false, false, true}},
        {"custom colours off", "custom colors: OFF, tridx: 1000, colors: 000000, ffffff, 808080, 404040\n",
         720, 480, 0, 0, false, {}, {}},
        {"lines that cannot be read", "size: wide\npalette: 12345g, zz\ncustom colors: ON, tridx\n", 720, 480,
         0, 0, false, {}, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const vobsub_settings s = read_vobsub_settings(span_of(r.text));
        EXPECT_EQ(s.width, r.width);
        EXPECT_EQ(s.height, r.height);
        EXPECT_EQ(s.palette[1], r.palette_1);
        EXPECT_EQ(s.palette[15], r.palette_15);
        EXPECT_EQ(s.custom, r.custom);
        EXPECT_EQ(s.custom_luma, r.custom_luma);
        EXPECT_EQ(s.custom_transparent, r.transparent);
    }
}

// --- Packets written by hand --------------------------------------------------------------------

bytes big_endian_16(std::uint32_t v) { return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }

// A packet of a 4 x 2 picture at (10, 20): the top line text (colour 1) in one run, the bottom
// line's codes as given; the commands follow the fields.
bytes packet(const bytes& bottom_line, const bytes& extra_commands = {}, std::uint32_t stop = 100) {
    // Each half byte is one code, the run length above a two-bit colour: 5 is binary 01 01, one
    // pixel of colour 1.
    const bytes top_line = {0x55, 0x55};  // four 1-pixel runs of colour 1
    // Offset of the first control sequence: 4 header bytes, 2 of the top line, then the bottom
    // line. With a two-byte bottom line it is 8.
    const std::uint32_t first = 4 + 2 + static_cast<std::uint32_t>(bottom_line.size());
    // The area after 0x05 packs 12-bit edges: 00 A0 0D holds 10 and 13, 01 40 15 holds 20 and 21,
    // both ends included. The offsets after 0x06 place the top line at byte 4 and the bottom line
    // at byte 6. Extra commands go before the closing 0x01 0xFF so that they are still read.
    const bytes commands = cat(bytes{0x03, 0x32, 0x10, 0x04, 0xFF, 0xF0, 0x05, 0x00, 0xA0, 0x0D, 0x01, 0x40, 0x15,
                                     0x06},
                               big_endian_16(4), big_endian_16(6), extra_commands, bytes{0x01, 0xFF});
    // The 4 covers the delay and next-offset words ahead of the commands. With no extras there are
    // 20 command bytes, so second is 8 + 4 + 20 = 32.
    const std::uint32_t second = first + 4 + static_cast<std::uint32_t>(commands.size());
    // The last sequence names itself as its next, which ends the chain.
    const bytes control = cat(big_endian_16(0), big_endian_16(second), commands, big_endian_16(stop), big_endian_16(second), bytes{0x02, 0xFF});
    const bytes body = cat(top_line, bottom_line, control);
    return cat(big_endian_16(static_cast<std::uint32_t>(4 + body.size())), big_endian_16(first), body);
}

const bytes palette_text = [] {
    const std::string_view text = "size: 720x480\npalette: 000000, ffffff, 808080, 404040\n";
    return bytes(text.begin(), text.end());
}();

// An ink of 8 is the whole 4 x 2 picture and 4 is the top line alone. Damage need not hide a
// picture: what can still be read is drawn.
TEST(vobsub_decoder, keeps_to_its_bounds_on_damaged_packets) {
    struct row {
        const char* name;
        bytes data;
        bool shown;
        std::uint64_t ink;
        bool damaged;
    };
    const bytes whole = packet({0x00, 0x02});  // fill the line with colour 2
    // The last control sequence names the first as its next.
    bytes pointing_back = whole;
    // The last six bytes are delay, next offset, 0x02 and 0xFF, so the next offset starts four
    // from the end.
    pointing_back[pointing_back.size() - 4] = whole[2];
    pointing_back[pointing_back.size() - 3] = whole[3];
    bytes control_outside = whole;
    control_outside[2] = control_outside[3] = 0xFF;
    // The bottom field's codes past the end of the packet.
    bytes field_outside = whole;
    const bytes offsets = {0x06, 0, 4, 0, 6};
    // Relies on packet() writing exactly these offsets; otherwise the search returns end() and the
    // writes below have no valid target. Elements 3 and 4 are the bottom line's offset.
    const auto at = std::search(field_outside.begin(), field_outside.end(), offsets.begin(), offsets.end());
    at[3] = at[4] = 0xFF;
    const row rows[] = {
        {"whole", whole, true, 8, false},
        {"run past its line", packet({0x00, 0xFE, 0x00, 0x00}), true, 8, true},  // 63 pixels
        {"field outside the packet", field_outside, true, 4, true},
        {"shorter than its header", bytes{0, 4}, false, 0, true},
        {"size beyond the packet", cat(big_endian_16(5000), bytes(whole.begin() + 2, whole.end())), true, 8, true},
        {"control sequence pointing back", pointing_back, true, 8, false},
        {"control sequence outside the packet", control_outside, false, 0, true},
        {"unknown command", packet({0x00, 0x02}, {0x09}), true, 8, true},
        {"change of colour and contrast stepped over", packet({0x00, 0x02}, {0x07, 0x00, 0x04, 0xAA, 0xBB}),
         true, 8, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new decoder for each row, so that damage from one row does not count in the next.
        vobsub_decoder decoder(span_of(palette_text));
        const auto shown = decoder.decode(span_of(r.data), milliseconds(1000), std::nullopt);
        EXPECT_EQ(decoder.damaged() > 0, r.damaged);
        ASSERT_EQ(shown.has_value(), r.shown);
        if (!shown) continue;
        EXPECT_EQ(shown->image.width, 4u);
        EXPECT_EQ(shown->image.height, 2u);
        EXPECT_EQ(drawn_subtitles::count(shown->image).ink, r.ink);
    }
}

TEST(vobsub_decoder, draws_no_more_than_its_budget_allows) {
    // Packets of a few dozen bytes, each claiming a picture of the largest size.
    const std::string_view settings = "size: 4096x4096\n";
    // Edges 0 to 0xFFF make 4096 x 4096, and both fields read the same two zero bytes at offset 4.
    const bytes commands = {0x05, 0x00, 0x0F, 0xFF, 0x00, 0x0F, 0xFF, 0x06, 0, 4, 0, 4, 0x01, 0xFF};
    const bytes control = cat(big_endian_16(0), big_endian_16(6), commands);
    const bytes largest = cat(big_endian_16(static_cast<std::uint32_t>(6 + control.size())), big_endian_16(6), bytes{0, 0}, control);
    // One decoder for the whole loop, because the budget is spent across packets.
    vobsub_decoder decoder(span_of(settings));
    std::uint64_t pixels = 0, shown = 0;
    for (int i = 0; i < 10; ++i) {
        if (const auto picture = decoder.decode(span_of(largest), milliseconds(i), std::nullopt)) {
            EXPECT_EQ(picture->image.width, 4096u);
            pixels += picture->image.luma.size();
            ++shown;
        }
    }
    // Each packet is 24 bytes and each picture 16,777,216 pixels, so the budget's floor, not the
    // input's size, has to let the first pictures through.
    EXPECT_LE(pixels, picture_budget::floor + picture_budget::per_byte * 10 * largest.size());
    EXPECT_GE(shown, 3u);
    EXPECT_LT(shown, 10u);
    EXPECT_GT(decoder.damaged(), 0u);
}

TEST(vobsub_decoder, times_and_colours_of_a_packet) {
    vobsub_decoder decoder(span_of(palette_text));
    // The 5 ms block duration differs from the packet's own stop on purpose: the end checked below
    // must come from the stop.
    const auto shown = decoder.decode(span_of(packet({0x00, 0x02})), milliseconds(1000), milliseconds(5));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->start, milliseconds(1000));
    // 100 delay units of 1024 ticks at 90 kHz.
    EXPECT_EQ(shown->end, milliseconds(1000) + nanoseconds(100LL * 1024 * 100000 / 9));
    // Colours 0 1 2 3 are palette entries 0 1 2 3; contrast 0 15 15 15. Top line text (white),
    // bottom line outline (grey 128), at (10, 20) to (13, 21).
    const std::vector<std::uint8_t> luma = {255, 255, 255, 255, 128, 128, 128, 128};
    // Only colours 1 and 2 are drawn, both at contrast 15, which becomes full alpha, 255.
    const std::vector<std::uint8_t> alpha(8, 255);
    EXPECT_EQ(shown->image.luma, luma);
    EXPECT_EQ(shown->image.alpha, alpha);
}

}  // namespace
}  // namespace cuesift
