#include "mp4/movie_source.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "file/access_advice.hpp"
#include "source/subtitle_source.hpp"
#include "support/copying_reader.hpp"
#include "support/recorded_advice.hpp"
#include "support/mp4_writer.hpp"

namespace mp4 {
namespace {

using namespace mp4_writer;

cuesift::byte_span span_of(const bytes& file) { return {file.data(), file.size()}; }

// What the source gives, a line a subtitle: "track:lace start-end text", times in milliseconds;
// then "damage: ..." when it tells of any.
std::vector<std::string> subtitles_of(const bytes& file, cuesift::source_options options = {},
                                      cuesift::piece_reader* reader = nullptr,
                                      const cuesift::access_advice* advice = nullptr) {
    matroska::test::copying_reader copying;
    const cuesift::no_access_advice no_advice;
    const cuesift::source_input input{span_of(file), advice ? *advice : no_advice,
                                      reader ? *reader : copying, "file.mp4"};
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

// Fragments as ffmpeg writes them: the base is the moof, trun's data offset leads to the mdat
// after it, durations from tfhd, a tfdt in each; then one whose trun has no tfdt and takes its
// duration and size from trex.
bytes fragments_from_the_moof() {
    const bytes media = cat(tx3g_sample("one"), tx3g_sample("two"));
    const auto trafs = [](std::uint32_t data_offset) {
        return box("traf", full_box("tfhd", 0, 0x20008, u32(1), u32(250)),
                   full_box("tfdt", 1, 0, u64(5000)),
                   full_box("trun", 0, 0x201, u32(2), u32(data_offset), u32(5), u32(5)));
    };
    const auto defaults_only = [](std::uint32_t data_offset) {
        return box("traf", full_box("tfhd", 0, 0x20000, u32(1)),
                   full_box("trun", 0, 0x1, u32(1), u32(data_offset)));
    };
    return cat(fragmented_start("tx3g", 100, 7), fragment(trafs, media),
               fragment(defaults_only, tx3g_sample("three")));
}

// Fragments without default-base-is-moof: an explicit base offset, then a moof whose second traf
// starts where the first one's data (a track not searched) ends.
bytes fragments_with_other_bases() {
    bytes file = fragmented_start("tx3g", 1000, 0);
    const bytes media = tx3g_sample("based");
    // The mdat's body lies after this moof and the mdat's header.
    const auto explicit_base = [&](std::uint32_t data_offset) {
        return box("traf", full_box("tfhd", 0, 0x1, u32(1), u64(file.size() + data_offset)),
                   full_box("trun", 0, 0x200, u32(1), u32(media.size())));
    };
    file = cat(file, fragment(explicit_base, media));
    const bytes video = bytes(100, 0x55);
    const auto after_other_track = [&](std::uint32_t data_offset) {
        return cat(box("traf", full_box("tfhd", 0, 0, u32(7)),
                       full_box("trun", 0, 0x201, u32(1), u32(data_offset), u32(video.size()))),
                   box("traf", full_box("tfhd", 0, 0, u32(1)), full_box("tfdt", 0, 0, u32(9000)),
                       full_box("trun", 0, 0x200, u32(1), u32(7))));
    };
    return cat(file, fragment(after_other_track, cat(video, tx3g_sample("after"))));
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
        source_case{"fragments_from_the_moof", fragments_from_the_moof(),
                    {"1:0 5000-5250 one", "1:0 5250-5500 two", "1:0 5500-5600 three"}},
        source_case{"fragments_with_other_bases", fragments_with_other_bases(),
                    {"1:0 0-1000 based", "1:0 9000-10000 after"}},
        source_case{"c608_not_searched",
                    one_track_file("c608", {tx3g_sample("captions")}), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two tracks of one sample each: ID 3 in English, ID 5 in Portuguese with an elng box for Brazil.
TEST(movie_source, chooses_tracks_by_id_and_language) {
    const auto table = [](std::uint32_t offset) {
        return cat(runs("stts", {{1, 1000}}), stsc(1), stsz({4}), stco({offset}));
    };
    const bytes elng = full_box("elng", 0, 0, text("pt-BR"), bytes{0});
    const bytes file = movie_file(cat(tx3g_sample("en"), tx3g_sample("pt")),
                                  cat(text_track(3, "tx3g", 1000, table(media_offset)),
                                      text_track(5, "tx3g", 1000, table(media_offset + 4), {}, "por",
                                                 "sbtl", elng)));
    const struct {
        std::vector<std::uint64_t> numbers;
        std::vector<std::string> languages;
        std::vector<std::string> expected;
    } choices[] = {
        {{}, {}, {"3:0 0-1000 en", "5:0 0-1000 pt"}},
        {{5}, {}, {"5:0 0-1000 pt"}},
        {{}, {"pt-BR"}, {"5:0 0-1000 pt"}},
        {{}, {"pt-PT"}, {}},
        {{}, {"en"}, {"3:0 0-1000 en"}},
    };
    for (const auto& choice : choices) {
        cuesift::source_options options;
        options.tracks = cuesift::track_choice(choice.numbers, choice.languages);
        EXPECT_EQ(subtitles_of(file, options), choice.expected);
    }
}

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
// read or advised, though the video track's table lists them, nor of the video's track box, whose
// tables are most of a movie box; the text track's tables are advised at once, and every subtitle
// sample before it is read, unless the file is in memory.
TEST(movie_source, reads_no_byte_of_the_video) {
    constexpr std::uint32_t video_size = 1 << 20;
    const bytes subtitles = cat(tx3g_sample("first"), tx3g_sample("second"));
    const bytes video_table = cat(runs("stts", {{16, 40}}), stsc(16),
                                  full_box("stsz", 0, 0, u32(video_size / 16), u32(16)), stco({media_offset}));
    const bytes video = text_track(1, "avc1", 1000, video_table, {}, "und", "vide");
    const bytes text_table = cat(runs("stts", {{2, 1000}}), stsc(2), stsz({7, 8}), stco({media_offset + video_size}));
    const bytes file = movie_file(cat(bytes(video_size, 0x55), subtitles),
                                  cat(video, text_track(2, "tx3g", 1000, text_table)));
    const std::uint8_t* video_start = file.data() + media_offset;
    const auto where = [&](const bytes& part) { return &*std::search(file.begin(), file.end(), part.begin(), part.end()); };
    const std::uint8_t* video_track = where(video);
    const std::uint8_t* text_sizes = where(stsz({7, 8})) + 8;  // its body
    const auto outside_the_video = [&](cuesift::byte_span piece) {
        const auto outside = [&](const std::uint8_t* start, std::size_t size) {
            return piece.data() + piece.size() <= start || piece.data() >= start + size;
        };
        return outside(video_start, video_size) && outside(video_track, video.size());
    };
    for (const bool resident : {false, true}) {
        recording_reader reader;
        matroska::test::recorded_advice advice;
        advice.resident = resident;
        EXPECT_EQ(subtitles_of(file, {}, &reader, &advice),
                  (std::vector<std::string>{"2:0 0-1000 first", "2:0 1000-2000 second"}));
        ASSERT_FALSE(reader.pieces.empty());
        for (const cuesift::byte_span piece : reader.pieces) {
            EXPECT_TRUE(outside_the_video(piece)) << "read " << piece.size() << " bytes at offset "
                                                   << piece.data() - file.data();
        }
        EXPECT_EQ(advice.kinds(), "sw");
        EXPECT_TRUE(advice.advised(text_sizes));
        for (const auto& call : advice.calls) EXPECT_TRUE(outside_the_video(call.bytes));
        const std::uint8_t* subtitles_start = video_start + video_size;
        EXPECT_EQ(advice.advised(subtitles_start) && advice.advised(subtitles_start + 7), !resident);
    }
}

// Two tracks of 300 samples, a sample of each every 8 KiB as a muxer interleaves them with video:
// the first pair in the file's first page, the one its boxes are read from.
struct interleaved_file {
    static constexpr std::uint32_t samples = 300;
    static constexpr std::uint32_t spacing = 8192;
    bytes file;
    std::vector<std::uint32_t> offsets;  // of every sample, both tracks'

    interleaved_file() {
        bytes media;
        std::vector<std::uint32_t> first, second;
        for (std::uint32_t i = 0; i < samples; ++i) {
            first.push_back(media_offset + i * spacing);
            second.push_back(media_offset + i * spacing + 7);
            append_all(media, tx3g_sample("a" + std::to_string(i % 10000 + 10000).substr(1)),
                       tx3g_sample("b" + std::to_string(i % 10000 + 10000).substr(1)), bytes(spacing - 14, 0));
        }
        const auto table = [](const std::vector<std::uint32_t>& chunks) {
            return cat(runs("stts", {{samples, 1000}}), stsc(1), full_box("stsz", 0, 0, u32(7), u32(samples)),
                       stco(chunks));
        };
        file = movie_file(media, cat(text_track(1, "tx3g", 1000, table(first)),
                                     text_track(2, "tx3g", 1000, table(second))));
        offsets = first;
        offsets.insert(offsets.end(), second.begin(), second.end());
    }
};

// Advice as on a cold file: nothing is in memory but the first page and the pages asked for,
// which the system tells are there while they are still being fetched.
class cold_file_advice final : public cuesift::access_advice {
public:
    explicit cold_file_advice(const bytes& file) : file_(file.data()) { pages_.insert(0); }

    void read_sparsely() const override {}
    void read_in_order() const override {}
    void will_need(cuesift::byte_span bytes) const override {
        if (bytes.empty()) return;
        for (std::size_t page = page_of(bytes.data()); page <= page_of(bytes.data() + bytes.size() - 1); ++page) {
            pages_.insert(page);
        }
        advised.push_back(bytes);
    }
    bool in_memory(cuesift::byte_span bytes) const override {
        ++asked;
        return bytes.empty() || pages_.count(page_of(bytes.data())) > 0;
    }

    bool advised_byte(std::uint32_t offset) const {
        return std::any_of(advised.begin(), advised.end(), [&](cuesift::byte_span range) {
            return file_ + offset >= range.data() && file_ + offset < range.data() + range.size();
        });
    }

    mutable std::vector<cuesift::byte_span> advised;
    mutable std::size_t asked = 0;

private:
    std::size_t page_of(const std::uint8_t* byte) const { return static_cast<std::size_t>(byte - file_) / 4096; }
    const std::uint8_t* file_;
    mutable std::set<std::size_t> pages_;
};

// On a cold file every sample is asked for ahead of its reading, though the first page is in
// memory and each batch's pages are found there once asked for; samples come in the order of
// their offsets, the tracks' interleaved.
TEST(movie_source, asks_for_every_sample_of_a_cold_file) {
    const interleaved_file interleaved;
    matroska::test::copying_reader reader;
    const cold_file_advice advice(interleaved.file);
    const std::vector<std::string> lines = subtitles_of(interleaved.file, {}, &reader, &advice);
    ASSERT_EQ(lines.size(), 2 * interleaved_file::samples);
    EXPECT_EQ(lines[0], "1:0 0-1000 a0000");
    EXPECT_EQ(lines[1], "2:0 0-1000 b0000");
    EXPECT_EQ(lines[599], "2:0 299000-300000 b0299");
    for (const std::uint32_t offset : interleaved.offsets) {
        EXPECT_TRUE(advice.advised_byte(offset)) << "sample at offset " << offset;
    }
    EXPECT_LE(advice.asked, 2 * interleaved_file::samples / 32);  // once a batch at most
}

// On a file in memory nothing is asked for but the text tracks' tables, and after batches found
// in memory in a row, the next are taken to be there without asking.
TEST(movie_source, asks_little_of_a_file_in_memory) {
    const interleaved_file interleaved;
    matroska::test::copying_reader reader;
    matroska::test::recorded_advice advice;
    advice.resident = true;
    EXPECT_EQ(subtitles_of(interleaved.file, {}, &reader, &advice).size(), 2 * interleaved_file::samples);
    for (const std::uint32_t offset : interleaved.offsets) {
        EXPECT_FALSE(advice.advised(interleaved.file.data() + offset)) << "sample at offset " << offset;
    }
    const auto asked = std::count_if(advice.calls.begin(), advice.calls.end(),
                                     [](const auto& call) { return call.kind == 'm'; });
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, 8);  // of 18 batches
}

}  // namespace
}  // namespace mp4
