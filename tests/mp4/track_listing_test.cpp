/*
 * Builds small MP4 files in memory, runs list_tracks over them and compares what its callback
 * receives. The helpers assemble a movie of nine tracks, and listing_of flattens each listed track
 * into one line, so a case can state order, language, name and treatment together. The other tests
 * call list_tracks directly, on a track with a broken sample table and on a file without a moov.
 */
#include "mp4/track_listing.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "file/access_advice.hpp"
#include "source/listed_track.hpp"
#include "support/copying_reader.hpp"
#include "support/mp4_writer.hpp"
#include "support/recorded_advice.hpp"

namespace mp4 {
namespace {

using namespace mp4_writer;
using namespace std::literals;

// The listing's lines as "number kind codec language name treatment", with `options`.
std::vector<std::string> listing_of(const bytes& file, const cuesift::source_options& options = {}) {
    matroska::test::copying_reader reader;
    const cuesift::no_access_advice advice;
    std::vector<std::string> lines;
    list_tracks({{file.data(), file.size()}, advice, reader, "file.mp4"}, options,
                [&](const cuesift::listed_track& listed) {
                    const cuesift::subtitle_track& track = *listed.track;
                    // An empty field keeps its separator: a track without a name shows two spaces
                    // before its treatment, as in "1 audio mp4a eng  audio: chosen, not searched".
                    lines.push_back(std::to_string(track.number) + " " + cuesift::track_kind(listed.type) + " " +
                                    track.codec_id + " " + std::string(cuesift::track_language(track)) + " " +
                                    track.name + " " + cuesift::treatment_text(listed.treatment, listed.chosen));
                });
    return lines;
}

// A track of `handler` whose one sample description is `codec`, with no samples, and the boxes
// `more_media_boxes` in its mdia.
bytes track_of(std::uint32_t id, std::string_view codec, std::string_view handler, std::string_view language = "und",
               const bytes& more_media_boxes = {}) {
    const bytes empty_table = cat(runs("stts", {}), full_box("stsc", 0, 0, u32(0)), stsz({}), stco({}));
    return text_track(id, codec, 1000, empty_table, {}, language, handler, more_media_boxes);
}

// A trak with a udta name before its mdia, as QuickTime stores it.
bytes named(const bytes& trak, std::string_view name) {
    const bytes udta = box("udta", box("name", text(name)));
    // The first 8 bytes are the old trak header, size and type. That size would not cover the
    // added udta, so box writes a new header around both parts.
    const bytes body(trak.begin() + 8, trak.end());
    return box("trak", udta, body);
}

// Every kind of track a movie holds, in an order that is not that of their IDs.
bytes every_kind() {
    // The tag ends with a zero byte. Track 4 also carries the language "por", and the expected
    // pt-BR shows that elng wins.
    const bytes elng = full_box("elng", 0, 0, text("pt-BR"), bytes{0});
    // Version 0 layout: two times, the track ID 9, a reserved word and the duration, then 60 zero
    // bytes for the remaining fields. Without an mdia there is no handler or codec, so it lists as
    // metadata.
    const bytes no_media = box("trak", full_box("tkhd", 0, 3, u32(0), u32(0), u32(9), u32(0), u32(0), bytes(60, 0)));
    // The sv literal keeps the zero byte and the padding after it in the name of track 3; the
    // listing must stop at the zero. Track 2 precedes track 1, so sorting by ID would fail.
    return movie_file({}, cat(track_of(2, "avc1", "vide"), track_of(1, "mp4a", "soun", "eng"),
                              named(track_of(3, "tx3g", "sbtl", "fre"), "Français\0padding"sv),
                              track_of(4, "wvtt", "text", "por", elng), track_of(5, "c608", "clcp", "eng"),
                              track_of(6, "stpp", "subt", "ger"), track_of(7, "mp4s", "subp", "eng"),
                              track_of(8, "tmcd", "tmcd"), no_media));
}

TEST(mp4_track_listing, tells_every_track_as_its_search_treats_it) {
    const struct {
        const char* name;
        std::vector<std::uint64_t> numbers;
        std::vector<std::string> languages;
        std::vector<std::string> expected;
    } cases[] = {
        {"no_choice", {}, {},
         {"2 video avc1 und  video: chosen, not searched", "1 audio mp4a eng  audio: chosen, not searched",
          "3 subtitles tx3g fre Français text: chosen, searched", "4 subtitles wvtt pt-BR  text: chosen, searched",
          "5 subtitles c608 eng  subtitle codec not read: chosen, not searched",
          "6 subtitles stpp ger  subtitle codec not read: chosen, not searched",
          "7 subtitles mp4s eng  image subtitles: chosen, not searched",
          "8 metadata tmcd und  not subtitles: chosen, not searched",
          "9 metadata  und  not subtitles: chosen, not searched"}},
        {"by_id", {4, 5}, {},
         {"2 video avc1 und  video: not searched", "1 audio mp4a eng  audio: not searched",
          "3 subtitles tx3g fre Français text: not chosen", "4 subtitles wvtt pt-BR  text: chosen, searched",
          "5 subtitles c608 eng  subtitle codec not read: chosen, not searched",
          "6 subtitles stpp ger  subtitle codec not read: not searched",
          "7 subtitles mp4s eng  image subtitles: not searched", "8 metadata tmcd und  not subtitles: not searched",
          "9 metadata  und  not subtitles: not searched"}},
        {"by_language", {}, {"pt-BR", "fr"},
         {"2 video avc1 und  video: not searched", "1 audio mp4a eng  audio: not searched",
          "3 subtitles tx3g fre Français text: chosen, searched", "4 subtitles wvtt pt-BR  text: chosen, searched",
          "5 subtitles c608 eng  subtitle codec not read: not searched",
          "6 subtitles stpp ger  subtitle codec not read: not searched",
          "7 subtitles mp4s eng  image subtitles: not searched", "8 metadata tmcd und  not subtitles: not searched",
          "9 metadata  und  not subtitles: not searched"}},
    };
    const bytes file = every_kind();
    for (const auto& c : cases) {
        cuesift::source_options options;
        // Two empty lists choose every track. With IDs 4 and 5, track 5 is chosen yet not searched
        // because its codec is not read, while track 3 is readable but not chosen. The language fr
        // must also find the track stored as fre.
        options.tracks = cuesift::track_choice(c.numbers, c.languages);
        EXPECT_EQ(listing_of(file, options), c.expected) << c.name;
    }
}

// The listing reads the moov only, whatever the tables of its tracks say, and asks for none of
// its pages: all it reads are the headers of the tracks, scattered between their tables.
TEST(mp4_track_listing, reads_the_movie_box_alone) {
    // A sample size of 0 promises one 4-byte entry per sample, so the count of 1,000,000 announces
    // 4,000,000 bytes that the box does not hold.
    const bytes broken_table = full_box("stsz", 0, 0, u32(0), u32(1000000));
    const bytes file = movie_file(bytes(4096, 0x55), text_track(1, "tx3g", 0, broken_table));
    matroska::test::recorded_advice advice;
    matroska::test::copying_reader reader;
    std::vector<std::uint64_t> numbers;
    list_tracks({{file.data(), file.size()}, advice, reader, "file.mp4"}, {},
                [&](const cuesift::listed_track& listed) { numbers.push_back(listed.track->number); });
    EXPECT_EQ(numbers, std::vector<std::uint64_t>{1});
    // The whole string is compared, so advice of any further kind fails too.
    EXPECT_EQ(advice.kinds(), "s");
}

TEST(mp4_track_listing, file_without_a_movie_box_fails) {
    // Both boxes are complete, which leaves the absent moov as the reason to throw.
    const bytes file = cat(file_type(), box("mdat", bytes(16, 0)));
    matroska::test::copying_reader reader;
    const cuesift::no_access_advice advice;
    EXPECT_THROW(list_tracks({{file.data(), file.size()}, advice, reader, "file.mp4"}, {},
                             [](const cuesift::listed_track&) {}),
                 std::runtime_error);
}

}  // namespace
}  // namespace mp4
