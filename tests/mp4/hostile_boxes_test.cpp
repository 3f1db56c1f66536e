// Damaged and hostile MP4 boxes: each file ends its search with one error, or with what it holds,
// in time and memory bounded by its boxes, whatever its counts claim.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "file/access_advice.hpp"
#include "mp4/movie_source.hpp"
#include "source/subtitle_source.hpp"
#include "support/copying_reader.hpp"
#include "support/mp4_writer.hpp"
#include "support/thrown_message.hpp"

namespace mp4 {
namespace {

using namespace mp4_writer;

// One file and how its search has to end: how many subtitles come out, and the error that stops
// it, if there is one.
struct hostile_case {
    const char* name;
    // A function and not the bytes themselves, so a file is built when its own test runs. Several
    // take megabytes, which would otherwise all be held from the moment the cases are listed.
    std::function<bytes()> file;
    std::string error;       // empty: none
    std::size_t subtitles;   // given before the error, or in all
};

// Shows the case by its name in place of a dump of the struct's bytes.
void PrintTo(const hostile_case& c, std::ostream* out) { *out << c.name; }

class hostile_boxes : public ::testing::TestWithParam<hostile_case> {};

// Opening and reading share one check, because an error may come from either: some files fail
// before a source exists, others after a subtitle was given. The loop has to come to its end by
// itself, so a count that is believed and stepped through one by one shows as a test that hangs or
// runs out of memory.
TEST_P(hostile_boxes, end_in_bounds) {
    const hostile_case& c = GetParam();
    const bytes file = c.file();
    // Declared outside the lambda so that the count is still there after a throw.
    std::size_t subtitles = 0;
    const std::string error = cuesift::testing::thrown_message([&] {
        // Reader and advice are made before the source, and so are destroyed after it.
        matroska::test::copying_reader reader;
        const cuesift::no_access_advice advice;
        const auto source = open_subtitles({{file.data(), file.size()}, advice, reader, "x.mp4"}, {});
        for (cuesift::source_subtitle subtitle; source->next(subtitle);) {
            // Asked for before counting: a subtitle whose times cannot be read is not counted as
            // given.
            source->times();
            ++subtitles;
        }
    });
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(subtitles, c.subtitles);
}

// A text track over `table`, its samples in an mdat of `media`.
bytes with_table(const bytes& table, const bytes& media = tx3g_sample("hello")) {
    // The default sample is a 16-bit text length and "hello", 7 bytes in all, which is why the
    // tables in the cases give 7 as a size. The track's timescale is 1000.
    return movie_file(media, text_track(1, "tx3g", 1000, table));
}

// A sample table that is sound except for what the case passes in. The defaults describe one
// sample of 1000 ticks in one chunk at the start of the media; with one sample per chunk, two
// sizes need two offsets.
bytes table_of(const bytes& sizes, const bytes& offsets = stco({media_offset}),
               const bytes& times = runs("stts", {{1, 1000}})) {
    return cat(times, stsc(1), sizes, offsets);
}

// Used both as a false claim and as a true number of entries, so a reader is tried against counts
// it must refuse and counts it must get through.
constexpr std::uint32_t million = 1'000'000;

// Empty boxes nested `depth` deep, each the only child of the one around it.
bytes nested(std::string_view type, std::size_t depth) {
    bytes out;
    // Only headers are written, outermost first, each size covering the levels still to come:
    // depth 3 gives 24, 16 and 8. This takes one pass, where wrapping box around box would copy
    // the inner ones again at each level. The sizes fit 32 bits as long as 8 * depth does.
    for (std::size_t level = 0; level < depth; ++level) append_all(out, u32(8 * (depth - level)), text(type));
    return out;
}

// A count is refused on one of two grounds: the box is too short for the entries it claims, or,
// where one size serves for many samples, their sum is more than the file holds. Errors found
// while reading samples come after the subtitles that were still sound, so
// times_end_before_the_samples gives 1 before its error. Counts that are true, however large, must
// be worked through without an error.
INSTANTIATE_TEST_SUITE_P(
    files, hostile_boxes,
    ::testing::Values(
        hostile_case{"box_past_its_parent",
                     [] { return cat(file_type(), u32(100), text("moov"), box("trak")); },
                     "MP4 box 'moov' runs past the end of the file", 0},
        hostile_case{"child_past_its_parent",
                     [] { return movie_file({}, cat(u32(1000), text("trak"))); },
                     "MP4 box 'trak' runs past its parent", 0},
        hostile_case{"size_smaller_than_header",
                     [] { return cat(file_type(), u32(4), text("free")); },
                     "MP4 box 'free' is smaller than its header", 0},
        hostile_case{"wide_size_past_the_file",
                     [] { return cat(file_type(), u32(1), text("mdat"), u64(UINT64_MAX), bytes(16, 0)); },
                     "MP4 box 'mdat' runs past the end of the file", 0},
        hostile_case{"wide_size_read", [] {
                         const bytes media = tx3g_sample("hi");
                         // The chunk starts 8 bytes later than usual because the mdat header below
                         // is 16 bytes long and not 8.
                         const bytes table = cat(runs("stts", {{1, 1000}}), stsc(1), stsz({4}),
                                                 stco({media_offset + 8}));
                         // Only the part after its media is used, which is the moov. Its offsets
                         // already fit the file put together below, not this one.
                         const bytes plain = movie_file(media, text_track(1, "tx3g", 1000, table));
                         // The same file with its mdat's size in 64 bits, after 8 more header bytes.
                         return cat(file_type(), u32(1), text("mdat"), u64(16 + media.size()), media,
                                    bytes(plain.begin() + media_offset + media.size(), plain.end()));
                     },
                     "", 1},
        hostile_case{"size_zero_runs_to_the_end", [] {
                         // The moov is the last box, so a size of 0, which in MP4 means up to the
                         // end of the file, covers the same bytes as the size it replaces.
                         bytes file = one_track_file("tx3g", {tx3g_sample("hi")});
                         // The moov box, after the 4 bytes of the sample, with a size of 0.
                         std::fill_n(file.begin() + media_offset + 4, 4, 0);
                         return file;
                     },
                     "", 1},
        hostile_case{"no_moov", [] { return cat(file_type(), box("mdat", text("data"))); },
                     "MP4 file without a 'moov' box", 0},
        hostile_case{"sizes_counted_past_the_box",
                     [] { return with_table(table_of(full_box("stsz", 0, 0, u32(0), u32(million), u32(7)))); },
                     "MP4 box 'stsz' counts more samples than it holds", 0},
        hostile_case{"constant_size_counts_past_the_file",
                     [] { return with_table(table_of(full_box("stsz", 0, 0, u32(7), u32(UINT32_MAX)))); },
                     "MP4 box 'stsz' counts more samples than the file holds", 0},
        hostile_case{"times_end_before_the_samples",
                     [] { return with_table(table_of(stsz({7, 7}), stco({media_offset, media_offset}))); },
                     "MP4 box 'stts' ends before the samples do", 1},
        hostile_case{"time_runs_counted_past_the_box",
                     [] { return with_table(table_of(stsz({7}), stco({media_offset}),
                                                     full_box("stts", 0, 0, u32(UINT32_MAX), u32(1), u32(1)))); },
                     "MP4 box 'stts' counts more entries than it holds", 0},
        hostile_case{"chunks_end_before_the_samples",
                     [] { return with_table(cat(runs("stts", {{2, 1}}), stsc(1), stsz({7, 7}), stco({media_offset}))); },
                     "MP4 sample table's chunks hold fewer samples than its sizes count", 1},
        hostile_case{"chunk_outside_the_file",
                     [] { return with_table(table_of(stsz({7}), stco({UINT32_MAX}))); },
                     "MP4 subtitle sample at offset 4294967295 runs past the end of the file", 0},
        hostile_case{"sample_past_the_file",
                     [] { return with_table(table_of(stsz({UINT32_MAX}))); },
                     "MP4 subtitle sample at offset 24 runs past the end of the file", 0},
        hostile_case{"no_chunk_offsets",
                     [] { return with_table(cat(runs("stts", {{1, 1}}), stsc(1), stsz({7}))); },
                     "MP4 sample table has no 'stco' box", 0},
        hostile_case{"million_chunks_of_no_samples",
                     [] {
                         // The offsets are really there, so the count is true. The two stsc
                         // entries give chunks from 1 on no samples and the last chunk one, so the
                         // reader must pass 999999 empty chunks to reach the only sample.
                         std::vector<std::uint32_t> offsets(million, media_offset);
                         return with_table(cat(runs("stts", {{1, 1000}}),
                                               full_box("stsc", 0, 0, u32(2), u32(1), u32(0), u32(1),
                                                        u32(million), u32(1), u32(1)),
                                               stsz({7}), stco(offsets)));
                     },
                     "", 1},
        hostile_case{"million_empty_samples",
                     [] {
                         // One chunk holds a million samples of 2 bytes, each a text length of 0.
                         // The media is as large as the table says, so there is no error, and
                         // samples without text give no subtitles.
                         return with_table(cat(runs("stts", {{million, 1}}), stsc(million),
                                               full_box("stsz", 0, 0, u32(2), u32(million)), stco({media_offset})),
                                           bytes(2 * million, 0));
                     },
                     "", 0},
        hostile_case{"million_time_runs_of_no_samples",
                     [] {
                         // A million runs that cover no samples come before the one that times the
                         // only sample. Passing them must cost no more than one step each, and
                         // their 5 ticks must not be given to the sample.
                         std::vector<std::pair<std::uint32_t, std::uint32_t>> entries(million, {0, 5});
                         entries.push_back({1, 1000});
                         return with_table(table_of(stsz({7}), stco({media_offset}), runs("stts", entries)));
                     },
                     "", 1},
        hostile_case{"deep_nesting_not_followed",
                     [] { return movie_file({}, nested("trak", 100'000)); }, "", 0},
        hostile_case{"track_without_timescale",
                     [] {
                         // Times are divided by the timescale, so 0 has to be refused before a
                         // subtitle is given.
                         return movie_file(tx3g_sample("hi"),
                                           text_track(1, "tx3g", 0, table_of(stsz({4}))));
                     },
                     "MP4 track 1 has a timescale of 0", 0},
        hostile_case{"wvtt_cue_past_its_sample",
                     [] { return one_track_file("wvtt", {cat(u32(100), text("vttc"))}); },
                     "MP4 box 'vttc' runs past its parent", 0},
        hostile_case{"trun_counted_past_the_box",
                     [] {
                         return cat(fragmented_start("tx3g", 1, 0),
                                    fragment([](std::uint32_t offset) {
                                        // Flags 0x201 say that a data offset and a size for each
                                        // sample follow. A million sizes are claimed and one, the
                                        // 4, is there.
                                        return box("traf", full_box("tfhd", 0, 0x20000, u32(1)),
                                                   full_box("trun", 0, 0x201, u32(million), u32(offset), u32(4)));
                                    }, tx3g_sample("hi")));
                     },
                     "MP4 box 'trun' counts more samples than it holds", 0},
        hostile_case{"trun_of_defaults_counted_past_the_file",
                     [] {
                         return cat(fragmented_start("tx3g", 1, 4),
                                    fragment([](std::uint32_t offset) {
                                        // With flags 0x1 only the data offset follows, so the box
                                        // itself is long enough for its count. The samples take
                                        // the default size, and 4294967295 of them at 4 bytes are
                                        // far more than the file holds.
                                        return box("traf", full_box("tfhd", 0, 0x20000, u32(1)),
                                                   full_box("trun", 0, 0x1, u32(UINT32_MAX), u32(offset)));
                                    }, tx3g_sample("hi")));
                     },
                     "MP4 box 'trun' counts more samples than the file holds", 0},
        hostile_case{"billions_of_empty_samples_passed_at_once",
                     [] {
                         return cat(fragmented_start("tx3g", 1, 0),
                                    fragment([](std::uint32_t offset) {
                                        // Here the default size is 0, so the first trun's
                                        // 4294967295 samples take no bytes and its count cannot be
                                        // refused for running past the file. They have to be
                                        // passed in one step, not one by one, to reach the second
                                        // trun, whose single sample of 4 bytes gives the subtitle.
                                        return box("traf", full_box("tfhd", 0, 0x20000, u32(1)),
                                                   full_box("trun", 0, 0x1, u32(UINT32_MAX), u32(offset)),
                                                   full_box("trun", 0, 0x201, u32(1), u32(offset), u32(4)));
                                    }, tx3g_sample("hi")));
                     },
                     "", 1},
        hostile_case{"traf_without_tfhd",
                     [] {
                         // The tfhd names the track a traf belongs to, so a traf without one is an
                         // error even though it holds no samples.
                         return cat(fragmented_start("tx3g", 1, 0),
                                    fragment([](std::uint32_t) { return box("traf"); }, {}));
                     },
                     "MP4 box 'traf' has no 'tfhd' box", 0},
        hostile_case{"moof_past_the_file",
                     [] { return cat(fragmented_start("tx3g", 1, 0), u32(100), text("moof")); },
                     "MP4 box 'moof' runs past the end of the file", 0},
        hostile_case{"truncated_full_box",
                     [] { return with_table(table_of(box("stsz", bytes{0}))); },
                     "MP4 box 'stsz' is too short", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mp4
