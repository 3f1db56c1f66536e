#include "mp4/movie_source.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/access_advice.hpp"
#include "source/subtitle_source.hpp"
#include "support/copying_reader.hpp"
#include "support/mp4_writer.hpp"
#include "support/thrown_message.hpp"

namespace mp4 {
namespace {

using namespace mp4_writer;
using cuesift::testing::thrown_message;

cuesift::byte_span span_of(const bytes& file) { return {file.data(), file.size()}; }

// What the source gives, a line a subtitle: "track:lace start-end text", times in milliseconds;
// then "damage: ..." when it tells of any.
std::vector<std::string> subtitles_of(const bytes& file, cuesift::source_options options = {},
                                      cuesift::piece_reader* reader = nullptr) {
    matroska::test::copying_reader copying;
    const cuesift::no_access_advice advice;
    const cuesift::source_input input{span_of(file), advice, reader ? *reader : copying, "file.mp4"};
    const auto source = open_subtitles(input, options);
    std::vector<std::string> lines;
    for (cuesift::source_subtitle subtitle; source->next(subtitle);) {
        const cuesift::subtitle_times times = source->times();
        lines.push_back(std::to_string(subtitle.track->number) + ":" + std::to_string(subtitle.lace_index) +
                        " " + std::to_string(times.start.count() / 1'000'000) + "-" +
                        std::to_string(times.end->count() / 1'000'000) + " " + std::string(subtitle.text));
    }
    if (const auto damage = source->damage()) lines.push_back("damage: " + *damage);
    return lines;
}

struct source_case {
    const char* name;
    bytes file;
    std::vector<std::string> expected;
};

void PrintTo(const source_case& c, std::ostream* out) { *out << c.name; }

class movie_source_reads : public ::testing::TestWithParam<source_case> {};

TEST_P(movie_source_reads, the_cues_a_player_shows) {
    EXPECT_EQ(subtitles_of(GetParam().file), GetParam().expected);
}

// Two chunks of two samples each, the first listed lying after the second in the file: samples
// come in the table's order.
bytes two_chunk_file() {
    const bytes media = cat(tx3g_sample("third"), tx3g_sample("fourth"), tx3g_sample("first"),
                            tx3g_sample("second"));
    const bytes table = cat(runs("stts", {{4, 500}}), stsc(2), stsz({7, 8, 7, 8}),
                            stco({media_offset + 15, media_offset}));
    return movie_file(media, text_track(1, "tx3g", 1000, table));
}

// stz2 with 8-bit sizes, co64 offsets and ctts composition offsets.
bytes compact_table_file() {
    const bytes media = cat(tx3g_sample("one"), tx3g_sample("two"));
    const bytes table = cat(runs("stts", {{2, 100}}), runs("ctts", {{1, 50}, {1, 0}}), stsc(2),
                            full_box("stz2", 0, 0, bytes{0, 0, 0, 8}, u32(2), bytes{5, 5}),
                            full_box("co64", 0, 0, u32(1), u64(media_offset)));
    return movie_file(media, text_track(1, "tx3g", 1000, table));
}

// An edit list: an empty edit of 2 s (the movie's 1000 ticks a second), then media from 0.5 s.
bytes edited_file() {
    const bytes edts = box("edts", full_box("elst", 0, 0, u32(2), u32(2000), u32(0xFFFFFFFF), u32(0x10000),
                                            u32(5000), u32(500), u32(0x10000)));
    const bytes table = cat(runs("stts", {{2, 1000}}), stsc(2), stsz({7, 7}), stco({media_offset}));
    return movie_file(cat(tx3g_sample("early"), tx3g_sample("later")),
                      text_track(1, "tx3g", 1000, table, edts));
}

const std::string utf16_hello = std::string("\xFE\xFF\x00h\x00\xE9", 6);

INSTANTIATE_TEST_SUITE_P(
    files, movie_source_reads,
    ::testing::Values(
        source_case{"tx3g_text_and_gaps",
                    one_track_file("tx3g", {tx3g_sample(""), tx3g_sample("Hello\nthere"),
                                            cat(tx3g_sample("styled"), box("styl", u16(0))),
                                            bytes{}, tx3g_sample("Two  \r\nlines <i>kept</i>")}),
                    {"1:0 1000-2000 Hello there", "1:0 2000-3000 styled",
                     "1:0 4000-5000 Two  lines <i>kept</i>"}},
        source_case{"tx3g_utf16_with_its_mark", one_track_file("tx3g", {tx3g_sample(utf16_hello)}),
                    {"1:0 0-1000 hé"}},
        source_case{"tx3g_cut_short_told_as_damage",
                    one_track_file("tx3g", {cat(u16(40), text("cut")), tx3g_sample("whole")}),
                    {"1:0 0-1000 cut", "1:0 1000-2000 whole",
                     "damage: read 1 tx3g sample holding less text than its length told"}},
        source_case{"quicktime_text_as_tx3g", one_track_file("text", {tx3g_sample("old\nclip")}),
                    {"1:0 0-1000 old clip"}},
        source_case{"wvtt_cues_and_gaps",
                    one_track_file("wvtt", {box("vtte"),
                                            cat(box("vttc", box("sttg", text("line:0")),
                                                    box("payl", text("<v Bob>Hello</v>\nthere"))),
                                                wvtt_cue("Tom&nbsp;&amp; Jerry")),
                                            box("vtte")}),
                    {"1:0 1000-2000 Hello there", "1:1 1000-2000 Tom &amp; Jerry"}},
        source_case{"chunks_as_the_table_lists_them", two_chunk_file(),
                    {"1:0 0-500 first", "1:0 500-1000 second", "1:0 1000-1500 third",
                     "1:0 1500-2000 fourth"}},
        source_case{"stz2_co64_ctts", compact_table_file(), {"1:0 50-150 one", "1:0 100-200 two"}},
        source_case{"edit_list_delays_and_cuts", edited_file(),
                    {"1:0 1500-2500 early", "1:0 2500-3500 later"}},
        source_case{"c608_not_searched",
                    one_track_file("c608", {tx3g_sample("captions")}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the pieces read, over a copying reader.
class recording_reader final : public cuesift::piece_reader {
public:
    cuesift::byte_span read(cuesift::byte_span piece) override {
        pieces.push_back(piece);
        return copying_.read(piece);
    }
    std::vector<cuesift::byte_span> pieces;

private:
    matroska::test::copying_reader copying_;
};

// A megabyte of video samples before the subtitles' in the same mdat: not one byte of them is
// read, though the video track's table lists them.
TEST(movie_source, reads_no_byte_of_the_video) {
    constexpr std::uint32_t video_size = 1 << 20;
    const bytes subtitles = cat(tx3g_sample("first"), tx3g_sample("second"));
    const bytes video_table = cat(runs("stts", {{16, 40}}), stsc(16),
                                  full_box("stsz", 0, 0, u32(video_size / 16), u32(16)), stco({media_offset}));
    const bytes video = text_track(1, "avc1", 1000, video_table, {}, "und", "vide");
    const bytes text_table = cat(runs("stts", {{2, 1000}}), stsc(2), stsz({7, 8}), stco({media_offset + video_size}));
    const bytes file = movie_file(cat(bytes(video_size, 0x55), subtitles),
                                  cat(video, text_track(2, "tx3g", 1000, text_table)));
    recording_reader reader;
    EXPECT_EQ(subtitles_of(file, {}, &reader),
              (std::vector<std::string>{"2:0 0-1000 first", "2:0 1000-2000 second"}));
    ASSERT_FALSE(reader.pieces.empty());
    const std::uint8_t* video_start = file.data() + media_offset;
    for (const cuesift::byte_span piece : reader.pieces) {
        const bool before = piece.data() + piece.size() <= video_start;
        const bool after = piece.data() >= video_start + video_size;
        EXPECT_TRUE(before || after) << "read " << piece.size() << " bytes at offset " << piece.data() - file.data();
    }
}

}  // namespace
}  // namespace mp4
