/*
 * Builds a small Matroska file in memory from a table of track cases and checks what list_tracks
 * reports about its tracks. The table both generates the file and gives the expected results, so a
 * row's place fixes its track number: row 0 is track 1. A recording action takes callbacks from
 * list_tracks and from search_bytes alike, which lets one test compare the tracks listed as
 * searched with those that gave matches. Other tests choose tracks by number or language, or feed
 * bytes that are not Matroska.
 */
#include "search/list_tracks.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "search/plain_matcher.hpp"
#include "search/search_file.hpp"
#include "source/listed_track.hpp"
#include "support/matroska_builder.hpp"
#include "support/zlib_stream.hpp"

namespace cuesift {
namespace {

namespace mb = matroska_builder;
using mb::encoding_fields;

// One track of the file under test, its one frame, and what the listing must say of it.
struct track_case {
    const char* name;
    std::string codec_id;
    std::uint8_t type;
    ebml_writer::bytes encodings;  // the ContentEncodings element, or nothing
    ebml_writer::bytes frame;
    // The treatment when no choice of tracks is made; a choice that leaves a text track out turns
    // searched into not_chosen.
    track_treatment expected;
};

ebml_writer::bytes text(std::string_view s) { return mb::text(s); }

// Built once, on the first call, and shared by the file builder and the expectations. Row order
// matters: later tests name tracks 1, 3, 8 and 12 (srt, zlib_srt, pgs and video) by number and
// index the listing directly, so new rows belong at the end.
const std::vector<track_case>& track_cases() {
    static const std::vector<track_case> cases = {
        {"srt", "S_TEXT/UTF8", 0x11, {}, text("hello srt"), track_treatment::searched},
        {"ass", "S_TEXT/ASS", 0x11, {}, text("0,0,Default,,0,0,0,,hello ass"), track_treatment::searched},
        {"zlib_srt", "S_TEXT/UTF8", 0x11, mb::content_encodings(encoding_fields{}),
         ebml_writer::zlib_stream("hello zlib"), track_treatment::searched},
        // The codec decides, as it does for the search, whatever the TrackType says.
        {"text_codec_of_another_type", "S_TEXT/UTF8", 1, {}, text("hello typed"), track_treatment::searched},
        {"encrypted_srt", "S_TEXT/UTF8", 0x11,
         mb::content_encodings(encoding_fields{.type = 1, .encryption = true}), text("hello"),
         track_treatment::encrypted},
        {"bzlib_ass", "S_TEXT/ASS", 0x11, mb::content_encodings(encoding_fields{.algorithm = 1}),
         text("hello"), track_treatment::compression_not_supported},
        {"compressed_codec_private_only", "S_TEXT/UTF8", 0x11,
         mb::content_encodings(encoding_fields{.scope = 2}), text("hello"),
         track_treatment::compression_not_supported},
        {"pgs", "S_HDMV/PGS", 0x11, {}, text("hello"), track_treatment::images_without_ocr},
        {"vobsub", "S_VOBSUB", 0x11, {}, text("hello"), track_treatment::images_without_ocr},
        {"dvb", "S_DVBSUB", 0x11, {}, text("hello"), track_treatment::image_subtitles},
        {"kate", "S_KATE", 0x11, {}, text("hello"), track_treatment::subtitles_not_read},
        {"video", "V_VP8", 1, {}, text("hello"), track_treatment::video},
        {"audio", "A_OPUS", 2, {}, text("hello"), track_treatment::audio},
        {"webvtt_metadata", "D_WEBVTT/METADATA", 0x21, {}, text("hello"), track_treatment::other},
        {"buttons", "B_VOBBTN", 0x12, {}, text("hello"), track_treatment::other},
    };
    return cases;
}

// Every case as track number (its index + 1), each with its frame.
ebml_writer::bytes file_of_every_case() {
    ebml_writer::bytes entries;
    ebml_writer::bytes blocks;
    const auto& cases = track_cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Numbered from 1, as Matroska does not allow a track number of 0.
        const auto number = static_cast<std::uint8_t>(i + 1);
        ebml_writer::append_all(
            entries, mb::track_entry(number, cases[i].codec_id, cases[i].type, cases[i].encodings));
        // The row index doubles as the block's time within a Cluster at 0, so the frames stand in
        // the file in rising time order.
        ebml_writer::append_all(blocks, mb::simple_block(number, static_cast<std::int16_t>(i),
                                                         0x80, cases[i].frame));
    }
    // Tracks goes before the Cluster, so a reader moving forward knows a track's codec and
    // encodings before it meets that track's block.
    return mb::file_of(mb::segment_info(), ebml_writer::element_of(matroska::tracks_id, entries),
                       mb::cluster(0, blocks));
}

// Sets the track choice alone; the other options keep their defaults.
source_options choosing(const track_choice& chosen) {
    source_options options;
    options.tracks = chosen;
    return options;
}

// Plain values copied out of a listed_track, which reaches its track through a pointer, so the
// tests can read them after list_tracks has returned.
struct listing {
    std::uint64_t number;
    std::uint8_t type;
    track_treatment treatment;
    bool chosen;
};

class track_recorder final : public action {
public:
    // Only an event's track number is used below, so no times are asked for.
    bool needs_time() const override { return false; }
    // Appends in callback order; the tests rely on entry i being track i + 1.
    void track(const listed_track& listed) override {
        listed_tracks.push_back({listed.track->number, listed.type, listed.treatment, listed.chosen});
    }
    // Goes into a set, so several matches in one track count once and the result compares directly
    // with the set built from the listing.
    void match(const subtitle_event& event) override { matched.insert(event.track->number); }
    std::vector<listing> listed_tracks;
    std::set<std::uint64_t> matched;
};

TEST(list_tracks, says_what_the_search_does_with_each_track) {
    const ebml_writer::bytes file = file_of_every_case();
    track_recorder recorder;
    list_tracks(ebml_writer::span_of(file), recorder, choosing(track_choice()));
    const auto& cases = track_cases();
    // Ends the test on a wrong count, since the loop indexes the listing by row.
    ASSERT_EQ(recorder.listed_tracks.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const listing& listed = recorder.listed_tracks[i];
        EXPECT_EQ(listed.number, i + 1) << cases[i].name;
        EXPECT_EQ(listed.type, cases[i].type) << cases[i].name;
        EXPECT_EQ(listed.treatment, cases[i].expected) << cases[i].name;
        // With no choice made, even a track that cannot be searched, such as video, counts as
        // chosen.
        EXPECT_TRUE(listed.chosen) << cases[i].name;
    }
}

// The listing and the search agree: the tracks listed as searched are those whose subtitles a
// search offers to the matcher, with no choice and with one, in a Matroska file and in a subtitle
// file, whose one track no number chooses.
TEST(list_tracks, searched_tracks_are_those_the_search_reads) {
    const struct {
        const char* name;
        ebml_writer::bytes file;
        // How many entries the listing must have whatever the choice: tracks left out are still
        // listed.
        std::size_t tracks;
    } files[] = {
        {"matroska", file_of_every_case(), track_cases().size()},
        {"srt", text("1\n00:00:01,000 --> 00:00:02,000\nhello srt\n"), 1},
    };
    // No choice, then numbers, then languages. Of the numbers, 1 and 3 are readable text while 8
    // (pgs) and 12 (video) are not, so being chosen must not be enough to be listed as searched.
    const track_choice choices[] = {track_choice(), track_choice({1, 3, 8, 12}, {}),
                                    track_choice({}, {"eng"}), track_choice({}, {"und"}),
                                    track_choice({}, {"fr"})};
    for (const auto& [name, file, tracks] : files) {
        for (const track_choice& chosen : choices) {
            SCOPED_TRACE(name);
            // Fresh for each choice, or matches of an earlier search would stay in the set.
            track_recorder recorder;
            list_tracks(ebml_writer::span_of(file), recorder, choosing(chosen));
            EXPECT_EQ(recorder.listed_tracks.size(), tracks);
            std::set<std::uint64_t> listed_as_searched;
            for (const listing& listed : recorder.listed_tracks) {
                if (listed.treatment == track_treatment::searched) {
                    listed_as_searched.insert(listed.number);
                }
            }
            // The empty pattern matches any text, so a track is absent from `matched` only if the
            // search offered none of its text.
            const plain_matcher every_text("", {});
            file_outcome outcome;
            search_bytes(ebml_writer::span_of(file), every_text, recorder, outcome,
                         {{index_use::never, chosen, {}}, nullptr, {}});
            EXPECT_EQ(listed_as_searched, recorder.matched);
        }
    }
}

TEST(list_tracks, choice_marks_and_leaves_out) {
    const ebml_writer::bytes file = file_of_every_case();
    track_recorder recorder;
    // Track 1 is text, 12 video; 2 is text left out.
    list_tracks(ebml_writer::span_of(file), recorder, choosing(track_choice({1, 12}, {})));
    // Entry n holds track n + 1, so entries 0, 1, 11 and 12 are tracks 1, 2, 12 and 13.
    EXPECT_EQ(recorder.listed_tracks[0].treatment, track_treatment::searched);
    EXPECT_TRUE(recorder.listed_tracks[0].chosen);
    EXPECT_EQ(recorder.listed_tracks[1].treatment, track_treatment::not_chosen);
    EXPECT_FALSE(recorder.listed_tracks[1].chosen);
    // Choosing a video track leaves its treatment as it was; only the flag records the choice.
    EXPECT_EQ(recorder.listed_tracks[11].treatment, track_treatment::video);
    EXPECT_TRUE(recorder.listed_tracks[11].chosen);
    EXPECT_FALSE(recorder.listed_tracks[12].chosen);
}

TEST(list_tracks, file_that_is_not_matroska_fails) {
    const ebml_writer::bytes junk = text("not a matroska file at all");
    track_recorder recorder;
    EXPECT_THROW(list_tracks(ebml_writer::span_of(junk), recorder, choosing(track_choice())),
                 std::runtime_error);
    // The error must come before the first track is reported, so the action sees no partial
    // listing.
    EXPECT_TRUE(recorder.listed_tracks.empty());
}

}  // namespace
}  // namespace cuesift
