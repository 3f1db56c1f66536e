/*
 * Pins the exact words a track listing uses. One table pairs a treatment and a mark with the
 * sentence expected from treatment_text, and a second test checks the name track_kind gives to a
 * track type number. The two functions are tested apart and share no state.
 */
#include "source/listed_track.hpp"

#include <gtest/gtest.h>

namespace cuesift {
namespace {

struct text_case {
    track_treatment treatment;
    // When set, the expected sentence has "chosen, " right after the colon, as in "audio: chosen,
    // not searched"; the words before the colon stay the same.
    bool marked;
    const char* text;
};

TEST(track_treatment, listing_words) {
    const text_case cases[] = {
        {track_treatment::searched, false, "text: searched"},
        {track_treatment::searched, true, "text: chosen, searched"},
        {track_treatment::not_chosen, false, "text: not chosen"},
        {track_treatment::encrypted, false, "text, encrypted: not searched"},
        {track_treatment::compression_not_supported, false,
         "text, compression not supported: not searched"},
        {track_treatment::images_searched, false, "image subtitles: searched"},
        {track_treatment::images_searched, true, "image subtitles: chosen, searched"},
        {track_treatment::images_not_chosen, false, "image subtitles: not chosen"},
        {track_treatment::images_without_ocr, false, "image subtitles: searched with --ocr"},
        {track_treatment::image_subtitles, false, "image subtitles: not searched"},
        {track_treatment::image_subtitles, true, "image subtitles: chosen, not searched"},
        {track_treatment::subtitles_not_read, false, "subtitle codec not read: not searched"},
        {track_treatment::video, false, "video: not searched"},
        {track_treatment::audio, true, "audio: chosen, not searched"},
        {track_treatment::other, false, "not subtitles: not searched"},
    };
    for (const text_case& c : cases) EXPECT_EQ(treatment_text(c.treatment, c.marked), c.text);
}

TEST(track_treatment, kinds) {
    EXPECT_EQ(track_kind(1), "video");
    EXPECT_EQ(track_kind(2), "audio");
    // Types are given as numbers, and 0x11 is 17 in decimal. A type without a name is told by its
    // decimal number, so 200 gives "type 200" instead of failing.
    EXPECT_EQ(track_kind(0x11), "subtitles");
    EXPECT_EQ(track_kind(0x21), "metadata");
    EXPECT_EQ(track_kind(0), "type 0");
    EXPECT_EQ(track_kind(200), "type 200");
}

}  // namespace
}  // namespace cuesift
