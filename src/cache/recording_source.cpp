/*
 * Passes subtitles on while copying them into a record. next() asks for the times at once, and
 * times() answers from what was stored then. A failed time or a record grown too large ends the
 * recording for good, while subtitles keep flowing.
 */
#include "cache/recording_source.hpp"

#include <utility>

namespace cuesift {

recording_source::recording_source(std::unique_ptr<subtitle_source> recorded, std::size_t most_bytes)
    : recorded_(std::move(recorded)), most_bytes_(most_bytes) {}

bool recording_source::next(source_subtitle& out) {
    if (!recorded_->next(out)) {
        ended_ = true;
        return false;
    }
    times_failure_ = nullptr;
    try {
        times_ = recorded_->times();
    } catch (...) {
        // Held so that next() still succeeds; the following subtitle clears it.
        times_failure_ = std::current_exception();
        keepable_ = false;
    }
    if (keepable_) {
        writer_.add(out, times_);
        if (writer_.size() > most_bytes_) keepable_ = false;
    }
    return true;
}

subtitle_times recording_source::times() {
    if (times_failure_) std::rethrow_exception(times_failure_);
    return times_;
}

std::optional<std::string> recording_source::damage() const { return recorded_->damage(); }

std::optional<std::string> recording_source::whole_record() const {
    if (!ended_ || !keepable_ || recorded_->damage()) return std::nullopt;
    return writer_.bytes();
}

}  // namespace cuesift
