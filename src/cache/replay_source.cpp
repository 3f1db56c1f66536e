/*
 * Gives out kept events one at a time by moving an index over the parsed bytes. Parsing happens
 * once, in the constructor, and the factory checks readable() before handing the source over, so
 * next() and times() can rely on the result being there.
 */
#include "cache/replay_source.hpp"

#include <utility>

#include "cache/kept_subtitles.hpp"

namespace cuesift {
namespace {

class replay final : public subtitle_source {
public:
    // Read only once the bytes are in place: the texts point into them.
    explicit replay(std::string bytes) : bytes_(std::move(bytes)), subtitles_(read_kept_subtitles(bytes_)) {}

    bool readable() const noexcept { return subtitles_.has_value(); }

    bool next(source_subtitle& out) override {
        if (next_ == subtitles_->events.size()) return false;
        const kept_event& event = subtitles_->events[next_++];
        out = {&subtitles_->tracks[event.track], event.lace_index, event.text};
        return true;
    }

    // next_ is already one past the event given last, so a next() that returned true must come
    // first.
    subtitle_times times() override { return subtitles_->events[next_ - 1].times; }

    std::optional<std::string> damage() const override { return std::nullopt; }

private:
    const std::string bytes_;
    const std::optional<kept_subtitles> subtitles_;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<subtitle_source> replay_source(std::string bytes) {
    auto source = std::make_unique<replay>(std::move(bytes));
    if (!source->readable()) return nullptr;
    return source;
}

}  // namespace cuesift
