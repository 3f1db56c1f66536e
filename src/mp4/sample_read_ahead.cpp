#include "mp4/sample_read_ahead.hpp"

#include <algorithm>
#include <stdexcept>

namespace mp4 {
namespace {

// How many samples are advised ahead of the one being read; they are advised half at a time.
constexpr std::uint64_t samples_ahead = 64;
// Ranges closer than this are advised as one: a page more costs less than a call.
constexpr std::uint64_t joined_gap = 4096;
// What is fetched of a sample: its text's length and the start of its text, enough for most.
constexpr std::uint64_t sample_head_bytes = 512;

}  // namespace

void sample_read_ahead::before_next() {
    ++read_;
    while (!ended_ && advised_ < read_ + samples_ahead) advise_batch();
}

void sample_read_ahead::advise_batch() {
    const std::uint64_t end = advised_ + samples_ahead / 2;
    bool first = true;
    try {
        for (sample next; advised_ < end; ++advised_) {
            if (!ahead_.next(next)) {
                ended_ = true;
                break;
            }
            // A batch whose first sample is in memory is taken to be there whole, as in a file
            // read before: asking for it page by page would cost more than it saves.
            if (first && next.offset < file_.size() &&
                advice_->in_memory(file_.drop(next.offset).first(std::min(next.size, sample_head_bytes)))) {
                advised_ = end;
                return;
            }
            first = false;
            add(next);
        }
    } catch (const std::runtime_error&) {
        ended_ = true;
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
    }
    pending_start_ = pending_end_ = 0;
}

}  // namespace mp4
