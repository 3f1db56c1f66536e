// The index path against the full walk: the same search events, start and end times included, on
// every real file and on generated files that break the index one piece at a time, with every
// track searched and with a choice of tracks; and the choice between the two, made per file.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "extract/subtitle_text_extractor.hpp"
#include "file/mapped_file.hpp"
#include "matroska/index/block_index.hpp"
#include "matroska/document.hpp"
#include "matroska/index/index_walk.hpp"
#include "matroska/segment_walk.hpp"
#include "matroska/source/document_source.hpp"
#include "matroska/source/frame_source_choice.hpp"
#include "search/search_file.hpp"
#include "support/copying_reader.hpp"
#include "support/indexed_file_builder.hpp"
#include "support/recorded_advice.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
using namespace indexed_file_builder;

// Matches every text whole, so that every frame of a searched track becomes an event.
class every_text final : public matcher {
public:
    match_result match(std::string_view text) const override { return match_span{0, text.size()}; }
};

struct seen_event {
    std::uint64_t track;
    int lace_index;
    std::string text;
    std::int64_t nanoseconds;
    std::optional<std::int64_t> end_nanoseconds = std::nullopt;
    friend bool operator==(const seen_event&, const seen_event&) = default;
};

std::ostream& operator<<(std::ostream& out, const seen_event& e) {
    out << "{track " << e.track << " lace " << e.lace_index << " \"" << e.text << "\" at "
        << e.nanoseconds << " ns";
    if (e.end_nanoseconds) out << " to " << *e.end_nanoseconds << " ns";
    return out << "}";
}

struct search_outcome {
    std::vector<seen_event> events;
    std::optional<std::string> error;
    friend bool operator==(const search_outcome&, const search_outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const search_outcome& o) {
    for (const seen_event& e : o.events) out << e << "\n";
    return out << "error: " << o.error.value_or("none");
}

class recording_action final : public action {
public:
    recording_action(search_outcome& outcome, bool with_time) : outcome_(outcome), with_time_(with_time) {}
    bool needs_time() const override { return with_time_; }
    void match(const subtitle_event& event) override {
        std::optional<std::int64_t> end;
        if (event.end_time) end = event.end_time->count();
        outcome_.events.push_back({event.track->number, event.lace_index, std::string(event.text),
                                   event.time.count(), end});
    }

private:
    search_outcome& outcome_;
    bool with_time_;
};

using search_call = std::function<void(action&, index_use)>;

search_outcome outcome_of(const search_call& search, index_use index, bool with_time) {
    search_outcome outcome;
    recording_action recorder(outcome, with_time);
    try {
        search(recorder, index);
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    return outcome;
}

// Both paths give the same outcome, with times and without (a count needs none, so a file without
// Info is still searched); returns the outcome with times.
search_outcome expect_same_outcome(const search_call& search) {
    for (const bool with_time : {false, true}) {
        EXPECT_EQ(outcome_of(search, index_use::when_complete, with_time),
                  outcome_of(search, index_use::never, with_time))
            << (with_time ? "with times" : "without times");
    }
    return outcome_of(search, index_use::when_complete, true);
}

// The tracks the search reads, as the per-file search picks them: those chosen with an extractor.
std::vector<matroska::indexed_track> searched_tracks(matroska::document& document,
                                                     const track_choice& tracks) {
    std::vector<matroska::indexed_track> searched;
    for (const matroska::document_track& track : document.tracks()) {
        const subtitle_track shown{track.number, track.codec_id, track.name, track.language,
                                   track.language_bcp47};
        if (tracks.chooses(shown) && make_subtitle_text_extractor(track.codec_id)) {
            searched.push_back({track.number, track.uid});
        }
    }
    return searched;
}

enum class chosen { index, walk };

chosen choice_for(cuesift::byte_span file, index_use index = index_use::when_complete,
                  const track_choice& tracks = track_choice()) {
    matroska::document document(file);
    cuesift::in_place_reader reader;
    const auto source = matroska::frame_source_for(document, searched_tracks(document, tracks),
                                                   index, cuesift::no_access_advice(), reader);
    // The file's subtitle source asks to be kept exactly when the whole Segment is walked past
    // blocks of tracks not searched (a walk of nothing but searched tracks is as quick to do
    // again), and depends on no setting beyond the file.
    const auto subtitles = matroska::open_subtitles({file, cuesift::no_access_advice(), reader, {}},
                                                    {index, tracks, {}});
    if (dynamic_cast<const matroska::index_walk*>(source.get())) {
        EXPECT_EQ(subtitles->kept_settings(), std::nullopt);
        return chosen::index;
    }
    EXPECT_NE(dynamic_cast<const matroska::segment_walk*>(source.get()), nullptr);
    const bool passes_over_tracks = document.tracks().size() > searched_tracks(document, tracks).size();
    EXPECT_EQ(subtitles->kept_settings(),
              passes_over_tracks ? std::optional<std::string>("") : std::nullopt);
    return chosen::walk;
}

std::ostream& operator<<(std::ostream& out, chosen c) {
    return out << (c == chosen::index ? "index" : "walk");
}

// --- Generated files --------------------------------------------------------------------------

struct generated_case {
    const char* name;
    std::function<void(indexed_file&)> change;
    chosen expected;
    std::vector<std::uint64_t> tracks = {};  // the tracks chosen; none named: every track
};

void PrintTo(const generated_case& c, std::ostream* out) { *out << c.name; }

built_tag& tag_of(indexed_file& file, std::uint8_t track) {
    for (built_tag& tag : file.tags) {
        if (tag.track_uid == built_track{track, ""}.uid()) return tag;
    }
    throw std::logic_error("no tag for the track");
}

void recount(indexed_file& file) { file.tags = true_statistics(file); }

std::size_t cue_of(const indexed_file& file, std::uint8_t track, std::size_t cluster,
                   std::size_t block) {
    for (std::size_t i = 0; i < file.cues.size(); ++i) {
        const built_cue& cue = file.cues[i];
        if (cue.track == track && cue.cluster == cluster && cue.block == block) return i;
    }
    throw std::logic_error("no such cue");
}

const generated_case generated_cases[] = {
    {"several_subtitle_tracks", [](indexed_file&) {}, chosen::index},
    {"laced_subtitle_blocks",
     [](indexed_file& file) {
         file.clusters[1].blocks[1].frames = {"first of three", "", std::string(300, 'x') + "hello"};
         file.clusters[0].blocks[4].frames = {"Bonjour", "encore"};
         recount(file);
     },
     chosen::index},
    {"cue_at_the_block_inside_a_block_group",
     [](indexed_file& file) {
         for (built_cue& cue : file.cues) {
             cue.at_inner_block = file.clusters[cue.cluster].blocks[cue.block].in_block_group;
         }
     },
     chosen::index},
    {"cue_at_a_block_after_the_duration_in_its_group",
     [](indexed_file& file) {
         built_block& block = file.clusters[1].blocks[1];
         block.duration_first = true;
         block.duration = 1234;
         file.cues[cue_of(file, 2, 1, 1)].at_inner_block = true;
     },
     chosen::index},
    {"block_groups_without_duration",
     [](indexed_file& file) {
         file.clusters[0].blocks[1].duration.reset();
         file.clusters[2].blocks[2].duration.reset();
         file.cues[cue_of(file, 4, 2, 2)].at_inner_block = true;
     },
     chosen::index},
    {"cue_inside_a_block_of_a_group",
     [](indexed_file& file) {
         // A cue at the frame's bytes, where a Block happens to be spelled: not one the walk reads.
         built_block& block = file.clusters[1].blocks[1];
         block.frames = {std::string("\xA1\x85\x82\x00\x00\x00x", 7)};
         built_cue& cue = file.cues[cue_of(file, 2, 1, 1)];
         cue.at_inner_block = true;
         cue.skew = 2 + 4;  // past the Block's id, size and header
     },
     chosen::walk},
    {"block_group_and_its_block_both_cued",
     [](indexed_file& file) {
         built_cue inner = file.cues[cue_of(file, 2, 1, 1)];
         inner.at_inner_block = true;
         file.cues.push_back(inner);
     },
     chosen::index},
    {"same_cue_twice",
     [](indexed_file& file) { file.cues.push_back(file.cues[cue_of(file, 3, 0, 2)]); },
     chosen::index},
    {"subtitle_track_without_frames",
     [](indexed_file& file) {
         file.tracks.push_back({5, "S_TEXT/UTF8"});
         recount(file);
     },
     chosen::index},
    {"video_cues_missing",
     [](indexed_file& file) {
         std::erase_if(file.cues, [](const built_cue& cue) { return cue.track == 1; });
     },
     chosen::index},
    {"only_subtitle_tracks",
     [](indexed_file& file) {
         file.tracks.erase(file.tracks.begin());
         for (built_cluster& cluster : file.clusters) {
             std::erase_if(cluster.blocks, [](const built_block& block) { return block.track == 1; });
         }
         file.cues = cues_for_every_block(file, {2, 3, 4});
         recount(file);
     },
     chosen::walk},
    {"tag_count_stale", [](indexed_file& file) { tag_of(file, 2).number_of_frames = "4"; },
     chosen::walk},
    {"laced_frames_not_counted_by_the_tag",
     [](indexed_file& file) { file.clusters[0].blocks[4].frames = {"Bonjour", "encore"}; },
     chosen::walk},
    {"tag_missing_for_one_track",
     [](indexed_file& file) {
         std::erase_if(file.tags,
                       [](const built_tag& tag) { return tag.track_uid == built_track{4, ""}.uid(); });
     },
     chosen::walk},
    {"tag_without_frame_count",
     [](indexed_file& file) { tag_of(file, 3).number_of_frames.reset(); },
     chosen::walk},
    {"tag_count_not_a_number", [](indexed_file& file) { tag_of(file, 3).number_of_frames = "2 "; },
     chosen::walk},
    {"tags_left_by_another_writing_app",
     [](indexed_file& file) { file.writing_app = "mkvpropedit v74.0.0"; }, chosen::walk},
    {"tag_without_statistics_writing_app",
     [](indexed_file& file) { tag_of(file, 2).writing_app.reset(); }, chosen::walk},
    {"missing_cue_for_one_frame",
     [](indexed_file& file) { file.cues.erase(file.cues.begin() + cue_of(file, 4, 2, 2)); },
     chosen::walk},
    {"cue_at_a_block_of_another_track",
     [](indexed_file& file) { file.cues[cue_of(file, 2, 1, 1)].block = 2; }, chosen::walk},
    {"cue_at_a_video_block",
     [](indexed_file& file) { file.cues[cue_of(file, 2, 1, 1)].block = 0; }, chosen::walk},
    {"cue_at_another_block_of_the_same_track",
     [](indexed_file& file) {
         built_cue& cue = file.cues[cue_of(file, 2, 2, 1)];
         cue.cluster = 1;
         cue.block = 1;
     },
     chosen::walk},
    {"cluster_of_unknown_size",
     [](indexed_file& file) { file.clusters[2].unknown_size = true; }, chosen::walk},
    // The last of its Cluster, so that the walk ends it where its data ends.
    {"cue_at_a_block_of_unknown_size",
     [](indexed_file& file) { file.clusters[1].blocks[3].unknown_size = true; }, chosen::walk},
    {"no_info", [](indexed_file& file) { file.with_info = false; }, chosen::walk},
    {"seek_head_without_cues", [](indexed_file& file) { file.seek_cues = false; }, chosen::walk},
    {"seek_head_without_tags", [](indexed_file& file) { file.seek_tags = false; }, chosen::walk},
    // A choice of tracks: only the chosen tracks' cues and tags must prove them.
    {"one_track_chosen", [](indexed_file&) {}, chosen::index, {3}},
    {"chosen_track_proven_where_another_is_not",
     [](indexed_file& file) { tag_of(file, 2).number_of_frames = "4"; }, chosen::index, {3, 4}},
    {"chosen_track_not_proven",
     [](indexed_file& file) { tag_of(file, 2).number_of_frames = "4"; }, chosen::walk, {2, 3}},
    {"chosen_track_cued_at_inner_blocks",
     [](indexed_file& file) {
         for (built_cue& cue : file.cues) cue.at_inner_block = cue.track == 3;
     },
     chosen::index, {3}},
    {"no_subtitle_track_chosen", [](indexed_file&) {}, chosen::index, {1}},
};

class generated_files : public ::testing::TestWithParam<generated_case> {};

TEST_P(generated_files, choose_their_path_and_search_alike_on_both) {
    indexed_file file = subtitle_file();
    GetParam().change(file);
    const bytes data = build(file);
    const cuesift::byte_span span = ebml_writer::span_of(data);
    const track_choice tracks(GetParam().tracks, {});

    EXPECT_EQ(choice_for(span, index_use::when_complete, tracks), GetParam().expected);
    EXPECT_EQ(choice_for(span, index_use::never, tracks), chosen::walk);
    // Blocks read through copies, as from a mapped file.
    const search_outcome outcome = expect_same_outcome([&](action& recorder, index_use index) {
        file_outcome ignored;
        matroska::test::copying_reader reader;
        search_bytes(span, every_text(), recorder, ignored, {{index, tracks, {}}, nullptr, {}},
                     cuesift::no_access_advice(), reader);
    });
    // Every subtitle frame of the chosen tracks was searched, and no video frame.
    const auto searched = [&](std::uint8_t track) {
        const auto& numbers = GetParam().tracks;
        return track != 1 && (numbers.empty() || std::find(numbers.begin(), numbers.end(), track) !=
                                                     numbers.end());
    };
    std::size_t subtitle_frames = 0;
    for (const built_cluster& cluster : file.clusters) {
        for (const built_block& block : cluster.blocks) {
            if (searched(block.track)) subtitle_frames += block.frames.size();
        }
    }
    if (!outcome.error) {
        EXPECT_EQ(outcome.events.size(), subtitle_frames);
    }
}

INSTANTIATE_TEST_SUITE_P(index, generated_files, ::testing::ValuesIn(generated_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The system is told to read sparsely from the start, while the index may serve, and to read in
// order as soon as the walk is chosen; --no-index never reads sparsely.
TEST(index_path_advice, sparse_until_the_walk_is_chosen) {
    const struct {
        const char* name;
        std::function<void(indexed_file&)> change;
        index_use index;
        std::string kinds;
    } cases[] = {
        {"index", [](indexed_file&) {}, index_use::when_complete, "sw"},
        {"walk_after_reading_the_blocks",
         [](indexed_file& file) { file.cues[cue_of(file, 2, 1, 1)].block = 2; },
         index_use::when_complete, "swo"},
        {"walk_without_cues", [](indexed_file& file) { file.seek_cues = false; },
         index_use::when_complete, "so"},
        {"no_index", [](indexed_file&) {}, index_use::never, "o"},
    };
    for (const auto& c : cases) {
        indexed_file file = subtitle_file();
        c.change(file);
        const bytes data = build(file);
        search_outcome outcome;
        recording_action recorder(outcome, true);
        const matroska::test::recorded_advice advice;
        cuesift::in_place_reader reader;
        file_outcome ignored;
        search_bytes(ebml_writer::span_of(data), every_text(), recorder, ignored, {{c.index, {}, {}}, nullptr, {}},
                     advice, reader);
        EXPECT_EQ(advice.kinds(), c.kinds) << c.name;
        EXPECT_EQ(outcome.events.size(), 8u) << c.name;  // every subtitle of the file
    }
}

// --- Real files -------------------------------------------------------------------------------

std::vector<fs::path> real_files() {
    std::vector<fs::path> files;
    for (const fs::path& folder : {fs::path(CUESIFT_TEST_DATA), fs::path(CUESIFT_SAMPLES),
                                  fs::path(CUESIFT_WILD)}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".mkv" || extension == ".webm") files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Through the mapped file, so that the index path gives its advice to the system as in a run.
TEST(index_path_real_files, search_alike_on_both_paths) {
    const std::vector<fs::path> files = real_files();
    ASSERT_FALSE(files.empty());
    int indexed_subtitles = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const search_outcome outcome = expect_same_outcome([&](action& recorder, index_use index) {
            file_outcome ignored;
            search_file(path, every_text(), recorder, ignored, {{index, {}, {}}, nullptr, {}});
        });
        if (outcome.error || outcome.events.empty()) continue;
        const cuesift::mapped_file file(path);
        if (choice_for(file.bytes()) == chosen::index) ++indexed_subtitles;
    }
    // The mkvmerge fixture, and files that other projects made with mkvmerge, found their
    // subtitles through the index.
    EXPECT_GE(indexed_subtitles, 7);
}

// One track chosen at a time, so that files whose every track is searched take the index too.
TEST(index_path_real_files, search_alike_on_both_paths_with_one_track_chosen) {
    int indexed_choices = 0;
    for (const fs::path& path : real_files()) {
        SCOPED_TRACE(path.filename().string());
        std::vector<std::uint64_t> numbers;
        try {
            const cuesift::mapped_file file(path);
            matroska::document document(file.bytes());
            for (const matroska::document_track& track : document.tracks()) {
                numbers.push_back(track.number);
            }
        } catch (const std::exception&) {
            continue;  // no tracks to choose from
        }
        for (const std::uint64_t number : numbers) {
            SCOPED_TRACE("track " + std::to_string(number));
            const track_choice tracks({number}, {});
            const search_outcome outcome = expect_same_outcome([&](action& recorder, index_use index) {
                file_outcome ignored;
                search_file(path, every_text(), recorder, ignored, {{index, tracks, {}}, nullptr, {}});
            });
            if (outcome.error || outcome.events.empty()) continue;
            const cuesift::mapped_file file(path);
            if (choice_for(file.bytes(), index_use::when_complete, tracks) == chosen::index) {
                ++indexed_choices;
            }
        }
    }
    // The three subtitle tracks of the mkvmerge fixture, and those of files from other projects.
    EXPECT_GE(indexed_choices, 17);
}

// mkvmerge's defaults give the index, and so do statistics mkvpropedit added later; statistics
// turned off, or ffmpeg's cues for video only, give the walk.
TEST(index_path_real_files, choice_follows_the_cues_and_tags_each_file_has) {
    const struct {
        const char* name;
        chosen expected;
    } cases[] = {
        {"mkvmerge_indexed.mkv", chosen::index},
        {"mkvmerge_all_text.mkv", chosen::walk},  // --disable-track-statistics-tags
        {"mkvpropedit_statistics.mkv", chosen::index},  // the same, then mkvpropedit's statistics
        {"long_times.mkv", chosen::walk},
        {"ffmpeg_srt.mkv", chosen::walk},
        {"ffmpeg_webvtt.webm", chosen::walk},
    };
    for (const auto& c : cases) {
        const cuesift::mapped_file file(fs::path(CUESIFT_TEST_DATA) / c.name);
        EXPECT_EQ(choice_for(file.bytes()), c.expected) << c.name;
    }
}

// Older and newer mkvmerge versions, as other projects keep them.
TEST(index_path_real_files, choice_on_files_from_other_mkvmerge_versions) {
    const struct {
        const char* name;
        chosen expected;
    } cases[] = {
        {"media3__sample_with_ssa_subtitles.mkv", chosen::index},      // mkvmerge v49
        {"media3__sample_with_overlapping_srt.mkv", chosen::index},    // v77
        {"matroska-demuxer__no_cluster_position.mkv", chosen::index},  // v89, Tracks last
        {"media3__full_blocks.mkv", chosen::walk},  // v40, its one track searched: nothing to skip
    };
    for (const auto& c : cases) {
        const cuesift::mapped_file file(fs::path(CUESIFT_WILD) / c.name);
        EXPECT_EQ(choice_for(file.bytes()), c.expected) << c.name;
    }
}

TEST(index_path_real_files, indexed_fixture_finds_every_subtitle) {
    const fs::path path = fs::path(CUESIFT_TEST_DATA) / "mkvmerge_indexed.mkv";
    const search_outcome outcome = outcome_of(
        [&](action& recorder, index_use index) {
            file_outcome ignored;
            search_file(path, every_text(), recorder, ignored, {{index, {}, {}}, nullptr, {}});
        },
        index_use::when_complete, true);
    EXPECT_FALSE(outcome.error);
    ASSERT_EQ(outcome.events.size(), 12u + 3u + 2u);
    // mkvmerge stores text in BlockGroups with a BlockDuration, which gives the end.
    EXPECT_EQ(outcome.events.front(),
              (seen_event{3, 0, "Hello, is the lamp lit?", 200'000'000, 900'000'000}));
    EXPECT_EQ(outcome.events.back(),
              (seen_event{3, 0, "One more hello before the end.", 11'000'000'000, 11'800'000'000}));
}

}  // namespace
}  // namespace cuesift
