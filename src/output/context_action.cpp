#include "output/context_action.hpp"

#include <utility>

namespace cuesift {

context_action::context_action(std::unique_ptr<action> shown, std::size_t before,
                               std::size_t after)
    : shown_(std::move(shown)), before_(before), after_(after) {}

void context_action::begin_file(const searched_file& file) {
    // Neighbours kept for a match that never came in the last file are dropped.
    windows_.clear();
    shown_->begin_file(file);
}

void context_action::end_file(const searched_file& file, const file_outcome& outcome) {
    shown_->end_file(file, outcome);
}

context_action::track_window& context_action::window_of(const subtitle_track& track) {
    for (track_window& window : windows_) {
        if (window.number == track.number) return window;
    }
    track_window& window = windows_.emplace_back();
    window.number = track.number;
    return window;
}

void context_action::show(track_window& window, std::uint64_t index, const subtitle_event& event,
                          bool matched) {
    const bool follows_on = window.last_shown && *window.last_shown + 1 == index;
    if (shown_any_ && !follows_on) shown_->context_break();
    if (matched) {
        shown_->match(event);
    } else {
        shown_->context(event);
    }
    window.last_shown = index;
    shown_any_ = true;
}

void context_action::keep(track_window& window, std::uint64_t index, const subtitle_event& event) {
    if (before_ == 0) return;
    // The ring starts empty and grows only while it is not full, so that a count meant as
    // "everything before" costs the subtitles seen, not the count. Until it is full it starts at
    // its first entry; once full the oldest entry gives way.
    const std::size_t slot = (window.kept_start + window.kept_count) % before_;
    if (window.kept_count == before_) {
        window.kept_start = (window.kept_start + 1) % before_;
    } else {
        ++window.kept_count;
        if (slot == window.kept.size()) window.kept.emplace_back();
    }
    kept_subtitle& kept = window.kept[slot];
    kept.index = index;
    kept.lace_index = event.lace_index;
    kept.text.assign(event.text);
    kept.time = event.time;
    kept.end_time = event.end_time;
}

void context_action::match(const subtitle_event& event) {
    track_window& window = window_of(*event.track);
    const std::uint64_t index = window.next_index++;
    for (std::size_t k = 0; k < window.kept_count; ++k) {
        const kept_subtitle& kept = window.kept[(window.kept_start + k) % before_];
        subtitle_event neighbour{event.track, kept.lace_index, kept.text, match_span{}, kept.time,
                                 kept.end_time};
        show(window, kept.index, neighbour, false);
    }
    window.kept_start = 0;
    window.kept_count = 0;
    show(window, index, event, true);
    window.after_left = after_;
}

void context_action::context(const subtitle_event& event) {
    track_window& window = window_of(*event.track);
    const std::uint64_t index = window.next_index++;
    if (window.after_left > 0) {
        --window.after_left;
        show(window, index, event, false);
        return;
    }
    keep(window, index, event);
}

}  // namespace cuesift
