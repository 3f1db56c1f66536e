#include "matroska/block_index.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "matroska/block.hpp"
#include "matroska/cluster_children.hpp"
#include "matroska/document_records.hpp"
#include "matroska/statistics_tags.hpp"

namespace matroska {
namespace {

// An element's id and size field at their longest.
constexpr std::uint64_t longest_element_header = 4 + 8;
// What is read first of the element at a target: a subtitle block's usual length, so that most
// take one read (a longer one is read again whole).
constexpr std::uint64_t element_head_bytes = 512;
// What is fetched ahead of reading a target: the Cluster's header with its Timestamp, and the
// element's head (the target counts from the Cluster's data, after the Cluster's header).
constexpr std::uint64_t cluster_head_bytes = 64;
constexpr std::uint64_t block_head_bytes = longest_element_header + element_head_bytes;
// How many targets are advised ahead of the one being read; they are advised half at a time.
constexpr std::size_t targets_ahead = 64;
// Ranges closer than this are advised as one: a page more costs less than a call.
constexpr std::uint64_t joined_gap = 4096;

// Advises the pages of the targets ahead of the one being read, so that the pages of a cold file
// are fetched many at once instead of one fault at a time.
class target_read_ahead {
public:
    target_read_ahead(byte_span segment_data, std::span<const cue_target> targets,
                      const access_advice& advice) noexcept
        : segment_data_(segment_data), targets_(targets), advice_(advice) {}

    // Called before targets[index] is read.
    void before(std::size_t index) {
        while (advised_ < targets_.size() && advised_ < index + targets_ahead) advise_batch();
    }

private:
    void advise_batch() {
        const std::size_t end = std::min(targets_.size(), advised_ + targets_ahead / 2);
        // A batch whose first block is in memory is taken to be there whole, as in a file read
        // before: asking for it page by page would cost more than it saves.
        if (advice_.in_memory(block_head(targets_[advised_]))) {
            advised_ = end;
            return;
        }
        for (; advised_ < end; ++advised_) {
            const cue_target& target = targets_[advised_];
            if (target.cluster_position != cluster_advised_) {
                add(target.cluster_position, 0, cluster_head_bytes);
                cluster_advised_ = target.cluster_position;
            }
            add(target.cluster_position, target.relative_position, block_head_bytes);
        }
        flush();
    }

    byte_span block_head(const cue_target& target) const {
        if (target.cluster_position >= segment_data_.size()) return {};
        return segment_data_.drop(target.cluster_position)
            .drop(target.relative_position)
            .first(block_head_bytes);
    }

    // Joins the range to the pending one when near it; otherwise advises the pending range and
    // starts a new one. Positions count from the Segment's data, as the Cues give them.
    void add(std::uint64_t position, std::uint64_t offset, std::uint64_t length) {
        const std::uint64_t size = segment_data_.size();
        if (position >= size || offset >= size - position) return;
        const std::uint64_t start = position + offset;
        const std::uint64_t end = start + std::min(length, size - start);
        if (pending_end_ > pending_start_ && start >= pending_start_ &&
            start <= pending_end_ + joined_gap) {
            pending_end_ = std::max(pending_end_, end);
            return;
        }
        flush();
        pending_start_ = start;
        pending_end_ = end;
    }

    void flush() {
        if (pending_end_ > pending_start_) {
            advice_.will_need(segment_data_.drop(pending_start_).first(pending_end_ - pending_start_));
        }
        pending_start_ = pending_end_ = 0;
    }

    byte_span segment_data_;
    std::span<const cue_target> targets_;
    const access_advice& advice_;
    std::size_t advised_ = 0;
    std::uint64_t cluster_advised_ = UINT64_MAX;
    std::uint64_t pending_start_ = 0;
    std::uint64_t pending_end_ = 0;
};

// The block at each cue target, its Cluster's head and its element read through the reader.
// Targets come in file order, so that a Cluster's head is read once for all its targets.
class block_locator {
public:
    block_locator(byte_span segment_data, piece_reader& reader) noexcept
        : segment_data_(segment_data), reader_(reader) {}

    struct located {
        indexed_block where;
        byte_span element;      // the SimpleBlock, BlockGroup or Block there, header included
        byte_span block_bytes;  // the block as read: valid until the next call
        // A Block: the BlockGroup around it, where its duration is, is not known yet.
        bool inner_block = false;
    };

    // Nothing when the target leads to no SimpleBlock, BlockGroup or Block of known size, or to
    // one too large to copy. One of unknown size ends where the walk finds the next element that
    // cannot be its child, which only a read of the whole Cluster would tell.
    std::optional<located> locate(const cue_target& target) {
        const std::optional<byte_span> cluster = cluster_data(target.cluster_position);
        if (!cluster || target.relative_position >= cluster->size()) return std::nullopt;
        const byte_span at_element = cluster->drop(target.relative_position);
        byte_span bytes = reader_.read(at_element.first(element_head_bytes));
        const auto header = read_element_header(bytes);
        if (!header || header->unknown_size) return std::nullopt;
        const byte_span element = element_extent(at_element, *header);
        if (element.size() > largest_indexed_block) return std::nullopt;
        bytes = element.size() > bytes.size() ? reader_.read(element) : bytes.first(element.size());
        const matroska::element read{header->id, bytes.drop(header->header_length)};
        std::optional<matroska::element> block;
        switch (read.id) {
            case simple_block_id:
            case block_id: block = read; break;
            case block_group_id: block = block_of_group(read); break;
        }
        if (!block) return std::nullopt;
        // Where a piece of what was read lies in the file, at the same distance from the element's
        // start.
        const auto in_file = [&](byte_span piece) {
            return element.drop(static_cast<std::uint64_t>(piece.data() - bytes.data()))
                .first(piece.size());
        };
        const stored_block stored{in_file(block->data), read.id == simple_block_id,
                                  read.id == block_group_id ? in_file(read.data) : byte_span{}};
        return located{{{*cluster, false}, stored}, element, block->data, read.id == block_id};
    }

private:
    // The data of the Cluster at the position; nothing when there is none of known size (the walk
    // ends a Cluster of unknown size elsewhere than its size field does).
    std::optional<byte_span> cluster_data(std::uint64_t position) {
        if (position == cluster_position_) return cluster_;
        cluster_position_ = position;
        cluster_.reset();
        if (position >= segment_data_.size()) return cluster_;
        const byte_span at_cluster = segment_data_.drop(position);
        const auto header =
            read_element_header(reader_.read(at_cluster.first(longest_element_header)));
        if (header && header->id == cluster_id && !header->unknown_size) {
            cluster_ = element_extent(at_cluster, *header).drop(header->header_length);
        }
        return cluster_;
    }

    byte_span segment_data_;
    piece_reader& reader_;
    std::uint64_t cluster_position_ = UINT64_MAX;  // of the Cluster read last; none yet
    std::optional<byte_span> cluster_;
};

// Finds the BlockGroup that holds a Block a cue points at, reading the Cluster's children in order
// as the walk does, in place: only files whose cues point inside groups come here. Targets come in
// file order, so each Cluster is read once however many of its Blocks are cued.
class block_group_finder {
public:
    // The relative position of the child of the target's Cluster that holds the target; nothing
    // when the walk reads no child there (the Cluster ends first), or when an earlier target was
    // found in the same child: the walk reads only the first Block of a BlockGroup. The Cluster's
    // data is where the locator found it: its header is not read again, as the file may have
    // changed since (what the children say then is checked against the locator's copy).
    std::optional<std::uint64_t> child_holding(const cue_target& target, byte_span cluster_data) {
        if (target.cluster_position != cluster_position_) {
            cluster_data_ = cluster_data;
            children_ = cluster_children(cluster_location{cluster_data_, false});
            cluster_position_ = target.cluster_position;
            next_child_ = 0;
        }
        if (target.relative_position < next_child_) return std::nullopt;
        for (element child;;) {
            const std::uint64_t child_position = next_child_;
            if (!children_.next(child)) return std::nullopt;
            next_child_ = cluster_data_.size() - children_.rest().size();
            if (target.relative_position < next_child_) return child_position;
        }
    }

private:
    std::uint64_t cluster_position_ = UINT64_MAX;
    byte_span cluster_data_;
    cluster_children children_;
    std::uint64_t next_child_ = 0;  // the relative position of the next child to read
};

// A track with the frames its statistics tag promises and those its cues have led to so far.
struct counted_track {
    std::uint64_t number = 0;
    std::uint64_t promised = 0;
    std::uint64_t found = 0;
};

// Reads the block of every target, in order, and gives one entry per block (the first target's),
// when the blocks prove what the tracks' tags promise.
std::optional<std::vector<indexed_block>> verify_targets(byte_span segment_data,
                                                         std::span<const cue_target> targets,
                                                         std::vector<counted_track>& tracks,
                                                         const access_advice& advice,
                                                         piece_reader& reader) {
    std::vector<indexed_block> blocks;
    blocks.reserve(targets.size());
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
        blocks.push_back(located->where);
    }
    for (const counted_track& track : tracks) {
        if (track.found != track.promised) return std::nullopt;
    }
    return blocks;
}

}  // namespace

std::optional<std::vector<indexed_block>> read_block_index(const document& file,
                                                           std::span<const indexed_track> tracks,
                                                           const access_advice& advice,
                                                           piece_reader& reader) {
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
