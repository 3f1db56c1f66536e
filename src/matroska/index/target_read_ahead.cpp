#include "matroska/index/target_read_ahead.hpp"

#include <algorithm>

#include "matroska/index/block_locator.hpp"

namespace matroska {
namespace {

// What is fetched ahead of reading a target: the Cluster's header with its Timestamp, and the
// element's head (the target counts from the Cluster's data, after the Cluster's header).
constexpr std::uint64_t cluster_head_bytes = 64;
constexpr std::uint64_t block_head_bytes = longest_element_header + element_head_bytes;
// How many targets are advised ahead of the one being read; they are advised half at a time.
constexpr std::size_t targets_ahead = 64;
// Ranges closer than this are advised as one: a page more costs less than a call.
constexpr std::uint64_t joined_gap = 4096;

}  // namespace

void target_read_ahead::before(std::size_t index) {
    while (advised_ < targets_.size() && advised_ < index + targets_ahead) advise_batch();
}

void target_read_ahead::advise_batch() {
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

byte_span target_read_ahead::block_head(const cue_target& target) const {
    if (target.cluster_position >= segment_data_.size()) return {};
    return segment_data_.drop(target.cluster_position)
        .drop(target.relative_position)
        .first(block_head_bytes);
}

// Joins the range to the pending one when near it; otherwise advises the pending range and
// starts a new one. Positions count from the Segment's data, as the Cues give them.
void target_read_ahead::add(std::uint64_t position, std::uint64_t offset, std::uint64_t length) {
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

void target_read_ahead::flush() {
    if (pending_end_ > pending_start_) {
        advice_.will_need(segment_data_.drop(pending_start_).first(pending_end_ - pending_start_));
    }
    pending_start_ = pending_end_ = 0;
}

}  // namespace matroska
