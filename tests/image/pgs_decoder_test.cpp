/*
 * Checks the PGS decoder and the reader of bare .sup files in two ways: against fixtures whose
 * expected pictures are stored beside them, and against display sets assembled byte by byte. The
 * small builders nest: each payload goes through segment(), and the results are joined in stream
 * order into a set that ends with an end segment. A decoder carries its epoch's objects and
 * palettes, its damage count and its drawing budget from one set to the next, so a test starts a
 * new decoder wherever it wants a clean state. finish() has to come before the results are
 * examined, because a picture still on display is settled there.
 */
#include "image/pgs_decoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "image/sup_reader.hpp"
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


// Matroska stores a whole display set in one frame, so each frame goes to add_display_set() with
// the frame's time. The damage count is read after finish(), so that it covers the whole track.
std::vector<image_subtitle> decode_track(const std::string& file, std::uint64_t& damaged) {
    const auto track = drawn_subtitles::read_track(folder / file);
    EXPECT_EQ(track.codec_id, "S_HDMV/PGS");
    pgs_decoder decoder;
    std::vector<image_subtitle> out;
    for (const auto& frame : track.frames) {
        decoder.add_display_set(span_of(frame.payload), frame.time, out);
    }
    decoder.finish(out);
    damaged = decoder.damaged();
    return out;
}

// A bare file gives every segment its own header and time, so segments are fed singly rather than
// as sets. Requiring zero skipped bytes proves that the reader found each header exactly where the
// previous segment ended.
std::vector<image_subtitle> decode_sup(const std::string& file, std::uint64_t& damaged) {
    const bytes data = drawn_subtitles::read_bytes(folder / file);
    EXPECT_TRUE(sup_reader::starts_sup(span_of(data)));
    sup_reader reader(span_of(data));
    pgs_decoder decoder;
    std::vector<image_subtitle> out;
    pgs_segment segment;
    nanoseconds time{};
    while (reader.next(segment, time)) decoder.add_segment(segment, time, out);
    decoder.finish(out);
    EXPECT_EQ(reader.skipped_bytes(), 0u);
    damaged = decoder.damaged();
    return out;
}

// One object, several objects placed apart, a palette update, a new epoch, an object split over
// several segments, a cropped object, and an object replaced in its epoch: as Matroska stores
// them and as a bare file does.
TEST(pgs_decoder, shows_each_composition_as_drawn) {
    const auto drawn = drawn_subtitles::read_drawn("pgs_features");
    std::uint64_t damaged = 0;
    drawn_subtitles::expect_drawn(decode_track("pgs_features.mkv", damaged), drawn, nanoseconds{0});
    EXPECT_EQ(damaged, 0u);
    drawn_subtitles::expect_drawn(decode_sup("pgs_features.sup", damaged), drawn, nanoseconds{0});
    EXPECT_EQ(damaged, 0u);
}

TEST(pgs_decoder, shows_the_dialogue_as_drawn) {
    std::uint64_t damaged = 0;
    drawn_subtitles::expect_drawn(decode_track("pgs_dialogue.mkv", damaged), drawn_subtitles::read_drawn("pgs_dialogue"),
                 nanoseconds{0});
    EXPECT_EQ(damaged, 0u);
}

// --- Display sets written by hand ---------------------------------------------------------------

bytes u16(std::uint32_t v) { return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }

// A segment is its kind, a 16-bit big-endian length and the data. The length is cut to 16 bits, so
// data must stay below 65536 bytes.
bytes segment(std::uint8_t kind, const bytes& data) {
    return cat(bytes{kind}, u16(static_cast<std::uint32_t>(data.size())), data);
}

// The defaults place object 0 at (100, 100), the corner of the window in shown_set, so that {{}}
// in a call means one ordinary object. The crop, when given, is x, y, width and height within the
// object.
struct placed_object {
    std::uint32_t id = 0, window = 0, x = 100, y = 100;
    std::optional<std::array<std::uint32_t, 4>> crop{};
};

bytes composition(std::uint8_t state, std::vector<placed_object> objects, std::uint32_t width = 1920,
                  std::uint32_t height = 1080, std::uint8_t palette = 0) {
    // The fields after the size are frame rate, composition number, state, palette-update flag,
    // palette and object count. State 0x80 starts an epoch and 0 continues it.
    bytes data = cat(u16(width), u16(height), bytes{0x10}, u16(0),
                     bytes{state, 0, palette, static_cast<std::uint8_t>(objects.size())});
    for (const placed_object& o : objects) {
        data = cat(data, u16(o.id), bytes{static_cast<std::uint8_t>(o.window),
                                          static_cast<std::uint8_t>(o.crop ? 0x80 : 0)},
                   u16(o.x), u16(o.y));
        // The eight crop bytes may follow only when flag 0x80 was written above; otherwise a
        // parser would take them for the next object.
        if (o.crop) data = cat(data, u16((*o.crop)[0]), u16((*o.crop)[1]), u16((*o.crop)[2]), u16((*o.crop)[3]));
    }
    return segment(pgs_presentation_composition, data);
}

// Defines a single window, whose id is 0, the one placed_object refers to by default.
bytes window(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    return segment(pgs_window_definition, cat(bytes{1, 0}, u16(x), u16(y), u16(width), u16(height)));
}

// Entry 1 white and opaque.
const bytes white = segment(pgs_palette_definition, bytes{0, 0, 1, 235, 128, 128, 255});

// A 4 x 2 object: its first line entry 1, its second transparent.
const bytes four_by_two_codes = {0, 0x84, 1, 0, 0, 0, 4, 0, 0};

bytes object(std::uint32_t id, std::uint32_t width, std::uint32_t height, const bytes& codes,
             std::uint8_t flags = 0xC0) {
    // Flags 0xC0 mark the first and last part at once, so the object is complete in one segment;
    // 0x40 alone is a last part. The 24-bit length also counts the four bytes of width and height,
    // and just its low byte is filled in, so codes may be at most 251 bytes long.
    return segment(pgs_object_definition,
                   cat(u16(id), bytes{0, flags}, bytes{0, 0, static_cast<std::uint8_t>(codes.size() + 4)},
                       u16(width), u16(height), codes));
}

const bytes end_of_set = segment(pgs_end_of_display_set, {});
// Constants in one source file are initialised from top to bottom, so this must stay below the
// palette, codes and end segment it joins.
const bytes shown_set = cat(composition(0x80, {{}}), window(100, 100, 4, 2), white,
                            object(0, 4, 2, four_by_two_codes), end_of_set);

// The second set holds a composition and an end, without palette or object, so whatever it shows
// has to come from the first set.
TEST(pgs_decoder, an_epoch_start_forgets_the_objects_before_it) {
    struct row {
        const char* name;
        std::uint8_t state;
        std::optional<nanoseconds> first_end;  // of the subtitle shown at 1 s
        std::uint64_t damaged;
    };
    const row rows[] = {
        // Within the epoch the object is still there: the same picture again is one subtitle.
        {"same epoch", 0x00, std::nullopt, 0},
        // A new epoch has neither object 0 nor palette 0: nothing shows from 2 s on.
        {"new epoch", 0x80, milliseconds(2000), 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        pgs_decoder decoder;
        std::vector<image_subtitle> out;
        decoder.add_display_set(span_of(shown_set), milliseconds(1000), out);
        decoder.add_display_set(span_of(cat(composition(r.state, {{}}), end_of_set)),
                                milliseconds(2000), out);
        decoder.finish(out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].start, milliseconds(1000));
        // No end means that the picture was still on display when finish() was called.
        EXPECT_EQ(out[0].end, r.first_end);
        EXPECT_EQ(decoder.damaged(), r.damaged);
    }
}

TEST(pgs_decoder, keeps_to_its_bounds_on_damaged_display_sets) {
    struct row {
        const char* name;
        bytes set;
        std::size_t shown;
        std::uint32_t width, height;  // of what shows
        std::uint64_t ink;
        bool damaged;
    };
    // The top two bits of 0xC3 announce a 14-bit length and a colour byte; the remaining bits with
    // 0xE8 give 0x3E8, which is 1000.
    const bytes run_past_line = {0, 0xC3, 0xE8, 1, 0, 0, 0, 4, 0, 0};  // 1000 pixels on a 4-wide line
    // Six bytes are the whole end segment (three) plus the last three bytes of the object's codes,
    // so the object's length field promises more than the block holds.
    const bytes truncated = shown_set.size() > 6 ? bytes(shown_set.begin(), shown_set.end() - 6) : bytes{};
    // Ink is 4 where the object shows whole, since just its first line is opaque. At the video's
    // edge, x 1918 of 1920 leaves two columns, so the picture is 2 x 2 with ink 2. A crop that
    // starts at column 10 of a 4-wide object selects nothing, which is a legal result and no
    // damage. Several rows leave out the window segment, and "run past its line" still shows its
    // object, so a missing window alone hides nothing.
    const row rows[] = {
        {"whole", shown_set, 1, 4, 2, 4, false},
        {"video beyond the size limit",
         cat(composition(0x80, {{}}, 5000, 1080), white, object(0, 4, 2, four_by_two_codes), end_of_set),
         0, 0, 0, 0, true},
        {"object beyond the size limit",
         cat(composition(0x80, {{}}), white, object(0, 5000, 2, four_by_two_codes), end_of_set), 0, 0, 0, 0,
         true},
        {"run past its line",
         cat(composition(0x80, {{}}), white, object(0, 4, 2, run_past_line), end_of_set), 1, 4, 2, 4, true},
        {"segment longer than the block", truncated, 0, 0, 0, 0, true},
        {"rest of an unknown object",
         cat(composition(0x80, {{}}), white, object(7, 4, 2, four_by_two_codes, 0x40), end_of_set), 0, 0, 0,
         0, true},
        {"window at the video's edge",
         cat(composition(0x80, {{.x = 1918}}), window(1918, 100, 100, 2), white,
             object(0, 4, 2, four_by_two_codes), end_of_set),
         1, 2, 2, 2, false},
        {"crop beyond the object",
         cat(composition(0x80, {{.crop = std::array<std::uint32_t, 4>{10, 0, 4, 2}}}), white,
             object(0, 4, 2, four_by_two_codes), end_of_set),
         0, 0, 0, 0, false},
        {"palette never defined",
         cat(composition(0x80, {{}}, 1920, 1080, 3), white, object(0, 4, 2, four_by_two_codes), end_of_set),
         0, 0, 0, 0, true},
        {"end without a composition", cat(white, end_of_set), 0, 0, 0, 0, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        pgs_decoder decoder;
        std::vector<image_subtitle> out;
        decoder.add_display_set(span_of(r.set), milliseconds(1000), out);
        decoder.finish(out);
        ASSERT_EQ(out.size(), r.shown);
        // Rows state just whether damage is reported, not how often, so that finer counting does
        // not break them.
        EXPECT_EQ(decoder.damaged() > 0, r.damaged);
        if (r.shown == 0) continue;
        EXPECT_EQ(out[0].image.width, r.width);
        EXPECT_EQ(out[0].image.height, r.height);
        EXPECT_EQ(drawn_subtitles::count(out[0].image).ink, r.ink);
    }
}

// Each full picture has 4096 x 4096 = 16,777,216 pixels, while the sets that repeat it add few
// bytes to what the budget may grow by.
TEST(pgs_decoder, draws_no_more_than_its_budget_allows) {
    // An object of the largest size in a few bytes, then compositions of a few dozen bytes each
    // showing it again, through windows of two heights so that each is a new picture.
    const bytes largest = cat(composition(0x80, {{.x = 0, .y = 0}}, 4096, 4096), white,
                              object(0, 4096, 4096, {0, 0}), end_of_set);
    std::uint64_t read = largest.size();
    pgs_decoder decoder;
    std::vector<image_subtitle> out;
    decoder.add_display_set(span_of(largest), milliseconds(0), out);
    for (int i = 1; i < 10; ++i) {
        // State 0 keeps the epoch, so the object and palette are reused. The window height
        // alternates between 4095 for odd i and 4096 for even i; with equal heights the repeats
        // would be merged into one subtitle and cost nothing.
        const bytes again = cat(composition(0, {{.x = 0, .y = 0}}, 4096, 4096),
                                window(0, 0, 4096, 4096 - i % 2), end_of_set);
        read += again.size();
        decoder.add_display_set(span_of(again), milliseconds(i), out);
    }
    decoder.finish(out);
    std::uint64_t pixels = 0;
    for (const image_subtitle& s : out) pixels += s.image.luma.size();
    // The budget is a fixed floor plus an amount per byte read, so the allowance has to count the
    // bytes of all sets, refused ones included.
    EXPECT_LE(pixels, picture_budget::floor + picture_budget::per_byte * read);
    EXPECT_GE(out.size(), 3u);  // the floor is several pictures of the largest size
    // Ten pictures were asked for; fewer must come out, and the next check wants the refusal to be
    // counted as damage.
    EXPECT_LT(out.size(), 10u);
    EXPECT_GT(decoder.damaged(), 0u);
}

TEST(sup_reader, passes_over_bytes_that_hold_no_header) {
    // Two segments of a bare file with junk before, between and after them.
    const bytes header = {'P', 'G', 0, 0, 0x01, 0x68, 0, 0, 0, 0};  // 360 ticks: 4 ms
    // The middle junk begins with the magic letters. Taken as a header, it would put the kind at a
    // byte that is 0, so the reader has to look beyond the letters to reject it. The final single
    // letter is too short for any header. The file is built before the local variable named
    // segment, which hides the helper of that name.
    const bytes file = cat(bytes{1, 2, 3}, header, end_of_set, bytes{'P', 'G', 9}, header,
                           segment(pgs_window_definition, {0}), bytes{'P'});
    sup_reader reader(span_of(file));
    pgs_segment segment;
    nanoseconds time{};
    std::vector<std::uint8_t> kinds;
    while (reader.next(segment, time)) {
        kinds.push_back(segment.kind);
        EXPECT_EQ(time, milliseconds(4));
    }
    EXPECT_EQ(kinds, (std::vector<std::uint8_t>{pgs_end_of_display_set, pgs_window_definition}));
    // The junk before, between and after the segments, in that order.
    EXPECT_EQ(reader.skipped_bytes(), 3u + 3u + 1u);
    EXPECT_FALSE(sup_reader::starts_sup(span_of(bytes{1, 2, 3})));
}

}  // namespace
}  // namespace cuesift
