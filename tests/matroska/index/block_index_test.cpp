#include "matroska/index/block_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "file/mapped_file.hpp"
#include "matroska/index/index_walk.hpp"
#include "matroska/segment_walk.hpp"
#include "support/copying_reader.hpp"
#include "support/ebml_writer.hpp"
#include "support/indexed_file_builder.hpp"
#include "support/recorded_advice.hpp"

namespace matroska {
namespace {

using cuesift::in_place_reader;
using cuesift::mapped_file;
using cuesift::no_access_advice;

using namespace indexed_file_builder;
using ebml_writer::bytes;
using ebml_writer::span_of;
using test::recorded_advice;

// Every field of a frame, its payload by where it lies in the file and by its bytes, its Cluster
// by address: the index must give the very frames the walk gives.
struct exact_frame {
    const std::uint8_t* payload;
    std::string payload_bytes;
    const std::uint8_t* cluster;
    std::uint64_t cluster_size;
    bool open_ended;
    std::uint64_t track_number;
    std::int16_t timecode;
    int lace_index;
    bool invisible;
    bool discardable;
    const std::uint8_t* block_group;  // where the BlockDuration is read
    std::uint64_t block_group_size;
    friend bool operator==(const exact_frame&, const exact_frame&) = default;
};

std::ostream& operator<<(std::ostream& out, const exact_frame& f) {
    out << "{track " << f.track_number << " timecode " << f.timecode << " lace " << f.lace_index
        << " payload " << static_cast<const void*>(f.payload) << " \"" << f.payload_bytes
        << "\" cluster " << static_cast<const void*>(f.cluster) << "+" << f.cluster_size;
    if (f.block_group_size > 0) {
        out << " group " << static_cast<const void*>(f.block_group) << "+" << f.block_group_size;
    }
    return out << "}";
}

// The frames of the tracks, each payload read as it comes and placed in the file by `in_file`.
std::vector<exact_frame> frames_of(
    frame_source& source, const std::vector<std::uint64_t>& tracks,
    const std::function<const std::uint8_t*(const std::uint8_t*)>& in_file) {
    std::vector<exact_frame> frames;
    frame f;
    while (source.next(f)) {
        if (std::find(tracks.begin(), tracks.end(), f.track_number) == tracks.end()) continue;
        frames.push_back({in_file(f.payload.data()), std::string(f.payload.chars()),
                          f.cluster.data.data(), f.cluster.data.size(), f.cluster.open_ended,
                          f.track_number, f.timecode, f.lace_index, f.invisible, f.discardable,
                          f.block_group.data(), f.block_group.size()});
    }
    return frames;
}

std::vector<indexed_track> tracks_of(document& opened, const std::vector<std::uint64_t>& numbers) {
    std::vector<indexed_track> tracks;
    for (const document_track& track : opened.tracks()) {
        if (std::find(numbers.begin(), numbers.end(), track.number) != numbers.end()) {
            tracks.push_back({track.number, track.uid});
        }
    }
    return tracks;
}

// Where a copied byte lies in the file: in the index's copy of its block, found block by block,
// or in the reader's latest copy for a block past the kept ones.
class copied_places {
public:
    copied_places(const block_index& index, const test::copying_reader& reader)
        : blocks_(index.blocks), kept_(index.kept.data()), kept_size_(index.kept.size()),
          reader_(reader) {}

    const std::uint8_t* in_file(const std::uint8_t* copied) const {
        if (copied < kept_ || copied >= kept_ + kept_size_) return reader_.in_file(copied);
        auto offset = static_cast<std::uint64_t>(copied - kept_);
        for (const indexed_block& block : blocks_) {
            if (offset < block.block.data.size()) return block.block.data.data() + offset;
            offset -= block.block.data.size();
        }
        return nullptr;
    }

private:
    std::vector<indexed_block> blocks_;
    const std::uint8_t* kept_;  // the kept copies, which stay where they are when the index moves
    std::size_t kept_size_;
    const test::copying_reader& reader_;
};

// The index's frames are the walk's frames of the indexed tracks, down to where they lie, when
// the index reads its blocks through copies.
void expect_index_gives_the_walks_frames(byte_span file, const std::vector<std::uint64_t>& numbers) {
    document opened(file);
    const recorded_advice advice;
    test::copying_reader reader;
    auto blocks = read_block_index(opened, tracks_of(opened, numbers), advice, reader);
    ASSERT_TRUE(blocks.has_value());
    const copied_places places(*blocks, reader);
    index_walk indexed(std::move(*blocks), reader);
    segment_walk walked(opened.segment_data());
    const std::vector<exact_frame> expected =
        frames_of(walked, numbers, [](const std::uint8_t* in_place) { return in_place; });
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(frames_of(indexed, numbers,
                        [&](const std::uint8_t* copied) { return places.in_file(copied); }),
              expected);

    // The Tags, the Cues, and every frame's block and Cluster start asked for ahead; nothing else.
    EXPECT_EQ(advice.kinds(), "w");
    EXPECT_TRUE(advice.advised(opened.locations().cues->data.data()));
    EXPECT_TRUE(advice.advised(opened.locations().tags.front().data.data()));
    for (const exact_frame& f : expected) {
        EXPECT_TRUE(advice.advised(f.payload - 1)) << f;  // the block's header before its payload
        EXPECT_TRUE(advice.advised(f.cluster)) << f;
    }
}

TEST(block_index, index_gives_the_walks_frames_of_the_indexed_tracks) {
    const std::vector<std::pair<const char*, std::function<void(indexed_file&)>>> variants = {
        {"as_mkvmerge_writes", [](indexed_file&) {}},
        {"laced", [](indexed_file& file) {
             file.clusters[2].blocks[1].frames = {"a", std::string(600, 'b'), "c"};
             file.tags = true_statistics(file);
         }},
        {"cues_at_the_blocks_inside_block_groups", [](indexed_file& file) {
             for (built_cue& cue : file.cues) cue.at_inner_block = true;
             for (built_cluster& cluster : file.clusters) {
                 for (built_block& block : cluster.blocks) block.in_block_group = true;
             }
             // Durations stored before the Block, and none at all, are the walk's too.
             file.clusters[1].blocks[1].duration_first = true;
             file.clusters[2].blocks[2].duration.reset();
         }},
        // The first blocks' copies are kept, up to their bound; the rest are read again.
        {"past_the_kept_copies", [](indexed_file& file) {
             file.clusters[0].blocks[2].frames = {std::string(kept_block_bytes, 'k')};
         }},
    };
    for (const auto& [name, change] : variants) {
        SCOPED_TRACE(name);
        indexed_file file = subtitle_file();
        change(file);
        const bytes data = build(file);
        expect_index_gives_the_walks_frames(span_of(data), {2, 3, 4});
        expect_index_gives_the_walks_frames(span_of(data), {3});
    }
}

// Blocks already in memory are not asked for again.
TEST(block_index, blocks_in_memory_are_not_advised) {
    const bytes data = build(subtitle_file());
    document opened(span_of(data));
    recorded_advice advice;
    advice.resident = true;
    in_place_reader reader;
    ASSERT_TRUE(read_block_index(opened, tracks_of(opened, {2, 3, 4}), advice, reader));
    const byte_span tags = opened.locations().tags.front().data;
    const byte_span cues = opened.locations().cues->data;
    for (const recorded_advice::call& call : advice.calls) {
        if (call.kind != 'w') continue;
        EXPECT_TRUE(call.bytes.data() == tags.data() || call.bytes.data() == cues.data());
    }
}

TEST(block_index, index_of_the_mkvmerge_fixture_gives_the_walks_frames) {
    const mapped_file file(std::filesystem::path(CUESIFT_TEST_DATA) / "mkvmerge_indexed.mkv");
    expect_index_gives_the_walks_frames(file.bytes(), {3, 4, 5});
}

// A cue into the middle of a payload whose bytes look like a block of the same track: as many
// frames reached as the tag counts, but the walk sees one of them only. Blocks must not overlap.
TEST(block_index, overlapping_blocks_are_no_index) {
    indexed_file file = subtitle_file();
    // A SimpleBlock of track 4, timecode 0, one frame "x", two bytes into the payload of another
    // SimpleBlock of track 4: past its id, size, and 4-byte block header.
    using namespace std::string_literals;
    file.clusters[0].blocks[4].frames = {"ab\xA3\x85\x84\x00\x00\x00x"s};
    built_cue inner{4, 0, 4};
    inner.skew = 2 + 4 + 2;
    file.cues.push_back(inner);
    file.tags = true_statistics(file);
    for (built_tag& tag : file.tags) {
        if (tag.track_uid == built_track{4, ""}.uid()) tag.number_of_frames = "4";
    }
    const bytes data = build(file);
    document opened(span_of(data));
    in_place_reader reader;
    EXPECT_FALSE(read_block_index(opened, tracks_of(opened, {2, 3, 4}), no_access_advice(), reader));

    // Without the inner cue the tag is one frame off: no index either.
    file.cues.pop_back();
    const bytes without = build(file);
    document opened_without(span_of(without));
    EXPECT_FALSE(
        read_block_index(opened_without, tracks_of(opened_without, {4}), no_access_advice(), reader));
}

// Copies each piece from an earlier version of the file, as a read call does when the file changed
// after it was mapped: the copies disagree with the mapping.
class earlier_version_reader final : public piece_reader {
public:
    earlier_version_reader(byte_span mapped, byte_span earlier) noexcept
        : mapped_(mapped), earlier_(earlier) {}
    byte_span read(byte_span piece) override {
        return earlier_.drop(static_cast<std::uint64_t>(piece.data() - mapped_.data()))
            .first(piece.size());
    }

private:
    byte_span mapped_;
    byte_span earlier_;
};

std::vector<std::string> payloads_of(frame_source& source) {
    std::vector<std::string> payloads;
    for (frame f; source.next(f);) {
        if (f.track_number != 1) payloads.emplace_back(f.payload.chars());
    }
    return payloads;
}

// A file rewritten between the copy of a Cluster's head and the search for the BlockGroup around a
// cued Block: the index reads the Cluster as first copied, or gives the file up; never more.
TEST(block_index, file_changed_between_reads_is_read_as_copied_or_not_indexed) {
    indexed_file file = subtitle_file();
    for (built_cue& cue : file.cues) cue.at_inner_block = true;
    for (built_cluster& cluster : file.clusters) {
        for (built_block& block : cluster.blocks) block.in_block_group = true;
    }
    const bytes earlier = build(file);
    const bytes cluster_id_bytes = ebml_writer::id_bytes(cluster_id);
    struct change_case {
        const char* name;
        std::function<void(bytes&, std::size_t cluster_at)> change;  // of every Cluster
        bool indexed;
    };
    const change_case cases[] = {
        // A first byte of zero starts no EBML id.
        {"cluster_id_now_unreadable", [](bytes& data, std::size_t at) { data[at] = 0; }, true},
        {"cluster_data_now_zeros",
         [](bytes& data, std::size_t at) {
             byte_span at_cluster = span_of(data).drop(at);
             const byte_span cluster_data = read_element(at_cluster)->data;
             const auto start = data.begin() + (cluster_data.data() - data.data());
             std::fill(start, start + static_cast<std::ptrdiff_t>(cluster_data.size()),
                       std::uint8_t{0});
         },
         false},
    };
    for (const change_case& row : cases) {
        SCOPED_TRACE(row.name);
        bytes changed = earlier;
        for (auto at = changed.begin();
             (at = std::search(at, changed.end(), cluster_id_bytes.begin(), cluster_id_bytes.end())) !=
             changed.end();
             ++at) {
            row.change(changed, static_cast<std::size_t>(at - changed.begin()));
        }
        ASSERT_NE(changed, earlier);
        document opened(span_of(changed));
        earlier_version_reader reader(span_of(changed), span_of(earlier));
        const auto blocks =
            read_block_index(opened, tracks_of(opened, {2, 3, 4}), no_access_advice(), reader);
        ASSERT_EQ(blocks.has_value(), row.indexed);
        if (!blocks) continue;
        index_walk indexed(*blocks, reader);
        document opened_earlier(span_of(earlier));
        segment_walk walked(opened_earlier.segment_data());
        EXPECT_EQ(payloads_of(indexed), payloads_of(walked));
    }
}

// Reads in place, noting every piece asked for.
class noting_reader final : public piece_reader {
public:
    byte_span read(byte_span piece) override {
        pieces.push_back(piece);
        return piece;
    }
    std::vector<byte_span> pieces;
};

// A block is read once, to check it, and its copy kept for the walk; past the copies' bound, the
// walk reads each block once more, and memory stays bounded whatever the file holds.
TEST(block_index, each_block_is_read_once_up_to_the_kept_copies_bound) {
    struct read_case {
        const char* name;
        std::uint64_t large_frame;  // the size of the frame of track 3's first block; 0: as built
        bool read_again_from_the_large_block;
    };
    const read_case cases[] = {
        {"subtitle_blocks", 0, false},
        {"a_block_within_the_bound", kept_block_bytes / 2, false},
        {"a_block_past_the_bound", kept_block_bytes, true},
    };
    for (const read_case& row : cases) {
        SCOPED_TRACE(row.name);
        indexed_file file = subtitle_file();
        if (row.large_frame > 0) file.clusters[0].blocks[2].frames = {std::string(row.large_frame, 'k')};
        const bytes data = build(file);
        document opened(span_of(data));
        noting_reader reader;
        auto index = read_block_index(opened, tracks_of(opened, {2, 3, 4}), no_access_advice(), reader);
        ASSERT_TRUE(index.has_value());
        // Checking reads each Cluster's head once and each block's element once, whole in one read
        // but for the large one, read again whole after its head.
        std::vector<const std::uint8_t*> clusters;
        for (const indexed_block& block : index->blocks) clusters.push_back(block.cluster.data.data());
        clusters.erase(std::unique(clusters.begin(), clusters.end()), clusters.end());
        EXPECT_EQ(reader.pieces.size(),
                  clusters.size() + index->blocks.size() + (row.large_frame > 0 ? 1 : 0));
        EXPECT_LE(index->kept.size(), kept_block_bytes);

        const auto large = std::find_if(
            index->blocks.begin(), index->blocks.end(),
            [](const indexed_block& block) { return block.block.data.size() > kept_block_bytes; });
        std::vector<const std::uint8_t*> read_again;
        for (auto block = large; block != index->blocks.end(); ++block) {
            read_again.push_back(block->block.data.data());
        }
        ASSERT_EQ(large != index->blocks.end(), row.read_again_from_the_large_block);
        reader.pieces.clear();
        index_walk indexed(std::move(*index), reader);
        for (frame f; indexed.next(f);) {}
        std::vector<const std::uint8_t*> walk_reads;
        for (const byte_span piece : reader.pieces) walk_reads.push_back(piece.data());
        EXPECT_EQ(walk_reads, read_again);
    }
}

// Whatever size a cued block claims, the reader is asked for no more than the bound: a larger
// block leaves the file to the walk.
TEST(block_index, blocks_past_the_copy_bound_are_no_index) {
    struct size_case {
        const char* name;
        std::uint64_t frame_size;  // the block adds its 1-byte id, 4-byte size and 4-byte header
        bool indexed;
    };
    const size_case cases[] = {
        {"block_within_the_bound", largest_indexed_block - 16, true},
        {"block_past_the_bound", largest_indexed_block, false},
    };
    for (const size_case& row : cases) {
        SCOPED_TRACE(row.name);
        indexed_file file = subtitle_file();
        file.clusters[0].blocks[4].frames = {std::string(row.frame_size, 'x')};
        const bytes data = build(file);
        document opened(span_of(data));
        noting_reader reader;
        EXPECT_EQ(read_block_index(opened, tracks_of(opened, {2, 3, 4}), no_access_advice(), reader)
                      .has_value(),
                  row.indexed);
        for (const byte_span piece : reader.pieces) EXPECT_LE(piece.size(), largest_indexed_block);
    }
}

}  // namespace
}  // namespace matroska
