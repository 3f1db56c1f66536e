/*
 * Reads a run of bytes as a small edit program: one byte picks one of sixteen edits, and the bytes
 * after it are that edit's operands. Edits of blocks, Clusters and tracks change the file model at
 * once, while those of cues and tags are only noted. When the bytes run out, cues are made from
 * the final blocks and the noted edits applied, then the tags are made and perhaps shifted, and
 * the model is built into bytes. The order matters because a cue names its Cluster and block by
 * index.
 */
#include "fuzz/indexed_file_generator.hpp"

#include <algorithm>
#include <string>

#include "support/indexed_file_builder.hpp"

namespace cuesift::fuzzing {
namespace {

using namespace indexed_file_builder;

// The fuzzer's bytes, read one at a time; zeros past their end.
class byte_reader {
public:
    byte_reader(const std::uint8_t* data, std::size_t size) noexcept : data_(data), size_(size) {}
    bool done() const noexcept { return next_ >= size_; }
    // An edit cut short by the end of the input still completes: its missing operands read as 0,
    // which makes below() give 0 and text() an empty string.
    std::uint8_t byte() noexcept { return done() ? 0 : data_[next_++]; }
    // Takes one byte, or none when `count` is 0, so only the first 256 choices can be reached.
    std::size_t below(std::size_t count) noexcept { return count == 0 ? 0 : byte() % count; }
    std::string text() {
        const std::size_t length = byte() % 48;
        std::string out;
        for (std::size_t i = 0; i < length && !done(); ++i) out.push_back(static_cast<char>(byte()));
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

constexpr const char* codec_ids[] = {"S_TEXT/UTF8", "S_TEXT/ASS", "S_TEXT/WEBVTT",
                                     "D_WEBVTT/SUBTITLES", "V_VP8"};
// Blocks are of the file's tracks only: a block of an undeclared track ends the walk with an
// error the index path, which never reads it, does not give.
constexpr std::uint8_t track_count = 4;
// Limits on growth. An edit refused at its limit leaves its remaining operands unread, and they
// are then taken as the next edits.
constexpr std::size_t most_clusters = 8;
constexpr std::size_t most_blocks = 16;
constexpr std::size_t most_laced_frames = 8;

void flip(bool& value) { value = !value; }

// An emptied Cluster first gets a block back, so the caller has one to edit. The reference lasts
// only until that Cluster's blocks or the list of Clusters change.
built_block& some_block(indexed_file& file, byte_reader& in) {
    built_cluster& cluster = file.clusters[in.below(file.clusters.size())];
    if (cluster.blocks.empty()) cluster.blocks.push_back({1, 0, {"key frame"}});
    return cluster.blocks[in.below(cluster.blocks.size())];
}

}  // namespace

std::vector<std::uint8_t> generated_indexed_file(const std::uint8_t* data, std::size_t size) {
    byte_reader in(data, size);
    indexed_file file = subtitle_file();
    enum class cue_edit : std::uint8_t { drop, double_up };
    // Kept for later, as the cues are made only after the last block edit.
    std::vector<std::pair<cue_edit, std::size_t>> cue_edits;
    bool at_inner_blocks = false;
    int count_off_by = 0;
    std::uint8_t count_off_track = 0;
    while (!in.done()) {
        switch (in.byte() % 16) {
            case 0: some_block(file, in).frames = {in.text()}; break;
            case 1: {
                built_block& block = some_block(file, in);
                if (block.frames.size() < most_laced_frames) block.frames.push_back(in.text());
                break;
            }
            case 2: flip(some_block(file, in).in_block_group); break;
            case 3: flip(some_block(file, in).duration_first); break;
            case 4: {
                built_block& block = some_block(file, in);
                const std::uint8_t value = in.byte();
                if (value == 0) block.duration.reset(); else block.duration = value * 10u;
                break;
            }
            case 5: {
                built_block& block = some_block(file, in);
                // Read in a statement of its own because the operands of `|` have no fixed order.
                // Bytes 0xFF and 0xFE give 0xFFFE, a timecode of -2.
                const std::uint8_t high = in.byte();
                block.timecode = static_cast<std::int16_t>((high << 8) | in.byte());
                break;
            }
            case 6: {
                built_cluster& cluster = file.clusters[in.below(file.clusters.size())];
                if (cluster.blocks.size() >= most_blocks) break;
                built_block block{static_cast<std::uint8_t>(1 + in.below(track_count)),
                                  static_cast<std::int16_t>(in.byte()), {in.text()}};
                block.in_block_group = in.byte() % 2 == 1;
                // One more position than there are blocks, so the new block may also go at the
                // end.
                const auto at = static_cast<std::ptrdiff_t>(in.below(cluster.blocks.size() + 1));
                cluster.blocks.insert(cluster.blocks.begin() + at, block);
                break;
            }
            case 7: {
                built_cluster& cluster = file.clusters[in.below(file.clusters.size())];
                if (!cluster.blocks.empty()) {
                    cluster.blocks.erase(cluster.blocks.begin() +
                                         static_cast<std::ptrdiff_t>(in.below(cluster.blocks.size())));
                }
                break;
            }
            // The right side of an assignment is evaluated first, so the timestamp's byte comes
            // before the one that picks the Cluster.
            case 8: file.clusters[in.below(file.clusters.size())].timestamp = in.byte() * 100u; break;
            case 9: flip(file.clusters[in.below(file.clusters.size())].unknown_size); break;
            case 10: flip(some_block(file, in).unknown_size); break;
            case 11:
                file.tracks[in.below(file.tracks.size())].codec_id =
                    codec_ids[in.below(std::size(codec_ids))];
                break;
            case 12:
                if (file.clusters.size() < most_clusters) {
                    file.clusters.push_back({file.clusters.back().timestamp + in.byte() * 10u,
                                             {{1, 0, {"key frame"}}}});
                }
                break;
            case 13: {
                const cue_edit edit = in.byte() % 2 == 0 ? cue_edit::drop : cue_edit::double_up;
                cue_edits.emplace_back(edit, in.byte());
                break;
            }
            case 14: flip(at_inner_blocks); break;
            case 15:
                // A later edit of this kind replaces an earlier one, so at most one track's count
                // is shifted.
                count_off_by = in.byte() % 2 == 0 ? -1 : 1;
                count_off_track = static_cast<std::uint8_t>(1 + in.below(track_count));
                break;
        }
    }
    // Only a Cluster's last block may be a SimpleBlock of unknown size: the walk takes the blocks
    // after one as its bytes, so cues at them would lead inside another block's data.
    for (built_cluster& cluster : file.clusters) {
        for (built_block& block : cluster.blocks) {
            if (block.frames.empty()) block.frames.emplace_back();
            // Settled only here, since later edits may have changed which block is last or moved
            // it into a BlockGroup.
            if (block.in_block_group || &block != &cluster.blocks.back()) block.unknown_size = false;
        }
    }
    // The list must name every track up to track_count, or blocks of a track left out would have
    // no cues.
    file.cues = cues_for_every_block(file, {1, 2, 3, 4});
    for (built_cue& cue : file.cues) {
        cue.at_inner_block = at_inner_blocks && file.clusters[cue.cluster].blocks[cue.block].in_block_group;
    }
    bool cue_dropped = false;
    for (const auto& [edit, which] : cue_edits) {
        if (file.cues.empty()) break;
        // The remainder is taken of the cues there are now: 7 picks index 2 of five cues, but
        // index 3 once one of them is dropped.
        const auto at = file.cues.begin() + static_cast<std::ptrdiff_t>(which % file.cues.size());
        if (edit == cue_edit::drop) {
            file.cues.erase(at);
            cue_dropped = true;
        } else {
            // The copy lands next to its original, and vector::insert allows a value from the
            // vector itself.
            file.cues.insert(at, *at);
        }
    }
    file.tags = true_statistics(file);
    // With a cue dropped, a count one short could agree with the cues that remain: 5 single-frame
    // blocks, 4 cues and a count of 4 would look complete.
    if (count_off_by != 0 && !cue_dropped) {
        for (built_tag& tag : file.tags) {
            if (tag.track_uid != built_track{count_off_track, ""}.uid()) continue;
            const std::uint64_t count = std::stoull(*tag.number_of_frames);
            // Adding -1 to the unsigned count wraps round to one less, so 5 becomes 4. A count of
            // 0 would wrap to the largest value, so it becomes 1 instead, which is still off by
            // one.
            tag.number_of_frames = std::to_string(count_off_by < 0 && count == 0 ? 1 : count + count_off_by);
        }
    }
    return build(file);
}

}  // namespace cuesift::fuzzing
