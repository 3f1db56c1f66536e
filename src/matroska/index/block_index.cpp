#include "matroska/index/block_index.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "matroska/block.hpp"
#include "matroska/document_records.hpp"
#include "matroska/index/block_group_finder.hpp"
#include "matroska/index/block_locator.hpp"
#include "matroska/index/statistics_tags.hpp"
#include "matroska/index/target_read_ahead.hpp"

namespace matroska {
namespace {

// A track with the frames its statistics tag promises and those its cues have led to so far.
struct counted_track {
    std::uint64_t number = 0;
    std::uint64_t promised = 0;
    std::uint64_t found = 0;
};

// Keeps the copy of a checked block while there is room; the first block without room ends the
// copies, so that the walk finds each kept copy after the one before.
void keep(block_index& index, byte_span block_bytes) {
    if (index.kept_blocks + 1 != index.blocks.size() ||
        block_bytes.size() > kept_block_bytes - index.kept.size()) {
        return;
    }
    index.kept.insert(index.kept.end(), block_bytes.data(), block_bytes.data() + block_bytes.size());
    ++index.kept_blocks;
}

// Reads the block of every target, in order, and gives one entry per block (the first target's),
// when the blocks prove what the tracks' tags promise.
std::optional<block_index> verify_targets(byte_span segment_data,
                                          std::span<const cue_target> targets,
                                          std::vector<counted_track>& tracks,
                                          const access_advice& advice, piece_reader& reader) {
    block_index index;
    index.blocks.reserve(targets.size());
    std::vector<std::uint64_t> frame_sizes;
    const std::uint8_t* previous_block = nullptr;
    const std::uint8_t* previous_end = nullptr;  // of the element the previous target led to
    target_read_ahead read_ahead(segment_data, targets, advice);
    block_locator locator(segment_data, reader);
    block_group_finder groups;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        read_ahead.before(i);
        cue_target target = targets[i];
        auto located = locator.locate(target);
        if (!located) return std::nullopt;
        if (located->inner_block) {
            // The walk reads a Block through its BlockGroup, where its BlockDuration is: the target
            // becomes the group, which must hold the cued Block first.
            const auto group = groups.child_holding(target, located->where.cluster.data);
            if (!group) return std::nullopt;
            const std::uint8_t* const cued = located->where.block.data.data();
            target.relative_position = *group;
            located = locator.locate(target);
            if (!located || located->where.block.data.data() != cued) return std::nullopt;
        }
        const stored_block& block = located->where.block;
        const auto layout = read_block(located->block_bytes, block.simple_block, frame_sizes);
        if (!layout || layout->header.track_number != target.track_number) return std::nullopt;
        if (block.data.data() == previous_block) continue;  // a BlockGroup and the Block inside it
        // Elements that overlap: besides giving frames the walk never sees, they would let many
        // cues walk the same BlockGroup's children over and over.
        const byte_span element = located->element;
        if (element.data() < previous_end) return std::nullopt;
        previous_block = block.data.data();
        previous_end = element.data() + element.size();
        const auto track = std::lower_bound(
            tracks.begin(), tracks.end(), target.track_number,
            [](const counted_track& t, std::uint64_t number) { return t.number < number; });
        track->found += frame_sizes.size();
        index.blocks.push_back(located->where);
        keep(index, located->block_bytes);
    }
    for (const counted_track& track : tracks) {
        if (track.found != track.promised) return std::nullopt;
    }
    return index;
}

}  // namespace

std::optional<block_index> read_block_index(const document& file,
                                            std::span<const indexed_track> tracks,
                                            const access_advice& advice, piece_reader& reader) {
    const segment_locations& locations = file.locations();
    if (!locations.cues || locations.tags.empty() || locations.info.id != info_id) {
        return std::nullopt;
    }
    // The Tags and Cues lie together at the end of the file, away from what was read so far.
    for (const element& tags : locations.tags) advice.will_need(tags.data);
    advice.will_need(locations.cues->data);
    const auto info = read_document_info(locations.info);
    if (!info) return std::nullopt;
    const auto frame_counts = read_frame_count_tags(locations.tags, info->writing_app);

    std::vector<counted_track> counted;
    for (const indexed_track& track : tracks) {
        const auto count = frame_counts.find(track.uid);
        if (count == frame_counts.end()) return std::nullopt;
        counted.push_back({track.number, count->second});
    }
    std::sort(counted.begin(), counted.end(),
              [](const counted_track& a, const counted_track& b) { return a.number < b.number; });
    std::vector<std::uint64_t> numbers;
    for (const counted_track& track : counted) {
        if (!numbers.empty() && numbers.back() == track.number) return std::nullopt;
        numbers.push_back(track.number);
    }

    auto targets = read_cue_targets(*locations.cues, numbers);
    if (!targets) return std::nullopt;
    const auto position = [](const cue_target& t) {
        return std::tie(t.cluster_position, t.relative_position, t.track_number);
    };
    std::sort(targets->begin(), targets->end(),
              [&](const cue_target& a, const cue_target& b) { return position(a) < position(b); });
    targets->erase(std::unique(targets->begin(), targets->end()), targets->end());
    return verify_targets(file.segment_data(), *targets, counted, advice, reader);
}

}  // namespace matroska
