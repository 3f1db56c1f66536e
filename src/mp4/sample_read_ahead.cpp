#include "mp4/sample_read_ahead.hpp"

#include <algorithm>
#include <stdexcept>

namespace mp4 {
namespace {

// Ranges closer than this are advised as one: a page more costs less than a call.
constexpr std::uint64_t joined_gap = 4096;
// What is fetched of a sample: its text's length and the start of its text, enough for most.
constexpr std::uint64_t sample_head_bytes = 512;
// The most batches in a row taken to be in memory without asking: a file read only in part loses
// no more advice than that.
constexpr unsigned most_unchecked_batches = 4;

}  // namespace

bool sample_read_ahead::next(std::size_t& table, sample& out) {
    if (count_ <= capacity / 2 && !ended_) walk_batch();
    if (count_ == 0) {
        if (broken_) std::rethrow_exception(broken_);
        return false;
    }
    table = ahead_[first_].table;
    out = ahead_[first_].stored;
    first_ = (first_ + 1) % capacity;
    --count_;
    return true;
}

// The first of the tables' next samples by offset, the earlier table's on a tie.
bool sample_read_ahead::take_first(sample_ahead& out) {
    if (!started_) {
        started_ = true;
        for (table_walk& walk : walks_) walk.has_pending = walk.table.next(walk.pending);
    }
    const table_walk* first = nullptr;
    for (const table_walk& walk : walks_) {
        if (walk.has_pending && (!first || walk.pending.offset < first->pending.offset)) first = &walk;
    }
    if (!first) return false;
    out = {static_cast<std::size_t>(first - walks_.data()), first->pending};
    return true;
}

void sample_read_ahead::walk_batch() {
    const std::size_t walked = count_;
    try {
        while (count_ < capacity) {
            sample_ahead& next = ahead_[(first_ + count_) % capacity];
            if (!take_first(next)) {
                ended_ = true;
                break;
            }
            ++count_;
            // Last, as it may throw: the sample taken is given before the break.
            table_walk& walk = walks_[next.table];
            walk.has_pending = walk.table.next(walk.pending);
        }
    } catch (const std::runtime_error&) {
        ended_ = true;
        broken_ = std::current_exception();
    }
    advise_from(walked);
}

// A sample before the end of the furthest range advised, or as near after it as ranges are joined,
// is asked for already with the pages of that range (the samples come in the order of their
// offsets, but for a table's own jumps), which would be found in memory while still being fetched.
bool sample_read_ahead::asked_for(const sample& stored) const noexcept {
    return advised_end_ > 0 && stored.offset < advised_end_ + joined_gap;
}

// A batch whose last sample not asked for yet is in memory is taken to be there whole, as in a
// file read before: asking for it page by page would cost more than it saves. The last, as the
// first pages of a file are read for its boxes whatever else is. After n batches found so in a
// row, the next n - 1 are taken to be there without asking, up to a few.
void sample_read_ahead::advise_from(std::size_t walked) {
    const sample* last = nullptr;
    for (std::size_t i = walked; i < count_; ++i) {
        const sample& stored = ahead_[(first_ + i) % capacity].stored;
        if (!asked_for(stored)) last = &stored;
    }
    if (!last) return;
    if (unchecked_batches_ > 0) {
        --unchecked_batches_;
        return;
    }
    if (last->offset < file_.size() &&
        advice_->in_memory(file_.drop(last->offset).first(std::min(last->size, sample_head_bytes)))) {
        resident_batches_ = std::min(resident_batches_ + 1, most_unchecked_batches + 1);
        unchecked_batches_ = resident_batches_ - 1;
        return;
    }
    resident_batches_ = 0;
    for (std::size_t i = walked; i < count_; ++i) {
        const sample& stored = ahead_[(first_ + i) % capacity].stored;
        if (!asked_for(stored)) add(stored);
    }
    flush();
}

void sample_read_ahead::add(const sample& next) {
    if (next.offset >= file_.size()) return;
    const std::uint64_t end = next.offset + std::min({next.size, sample_head_bytes, file_.size() - next.offset});
    if (pending_end_ > pending_start_ && next.offset >= pending_start_ &&
        next.offset <= pending_end_ + joined_gap) {
        pending_end_ = std::max(pending_end_, end);
        return;
    }
    flush();
    pending_start_ = next.offset;
    pending_end_ = end;
}

void sample_read_ahead::flush() {
    if (pending_end_ > pending_start_) {
        advice_->will_need(file_.drop(pending_start_).first(pending_end_ - pending_start_));
        advised_end_ = std::max(advised_end_, pending_end_);
    }
    pending_start_ = pending_end_ = 0;
}

}  // namespace mp4
