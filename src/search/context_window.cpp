/*
 * Numbers the subtitles of each track as they arrive and uses those numbers to decide what is
 * shown around a match and where a break belongs. A subtitle that does not match is shown at once
 * if an earlier match still wants some after it; otherwise it waits in its track's ring until a
 * match comes or newer ones push it out.
 */
#include "search/context_window.hpp"

#include <algorithm>
namespace cuesift {

context_window::context_window(action& shown, std::size_t before, std::size_t after)
    : shown_(shown), before_(before), after_(after) {}

context_window::track_window& context_window::window_of(const subtitle_track& track) {
    for (track_window& window : windows_) {
        if (window.number == track.number) return window;
    }
    track_window& window = windows_.emplace_back();
    window.number = track.number;
    return window;
}

void context_window::show(track_window& window, std::uint64_t index, const subtitle_event& event,
                          bool matched) {
    // After index 4, index 5 follows on but 7 does not. A track with nothing shown yet never
    // follows on.
    const bool follows_on = window.last_shown && *window.last_shown + 1 == index;
    if (shown_any_ && !follows_on) shown_.context_break();
    if (matched) {
        shown_.match(event);
    } else {
        shown_.context(event);
    }
    window.last_shown = index;
    shown_any_ = true;
}

void context_window::keep(track_window& window, std::uint64_t index, const subtitle_event& event) {
    // Also keeps the remainders below from dividing by zero.
    if (before_ == 0) return;
    // The ring starts empty and grows only while it is not full, so that a count meant as
    // "everything before" costs the subtitles seen, not the count. Until it is full it starts at
    // its first entry; once full the oldest entry gives way.
    const std::size_t slot = (window.kept_start + window.kept_count) % before_;
    if (window.kept_count == before_) {
        // With `before_` 3 and a full ring starting at 1, slot is 1, the oldest entry; it is
        // overwritten and the start moves to 2.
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

void context_window::match(const subtitle_event& event) {
    track_window& window = window_of(*event.track);
    const std::uint64_t index = window.next_index++;
    // Oldest first, so neighbours appear in the order they came.
    for (std::size_t k = 0; k < window.kept_count; ++k) {
        const kept_subtitle& kept = window.kept[(window.kept_start + k) % before_];
        subtitle_event neighbour{event.track, kept.lace_index, kept.text, match_span{}, kept.time,
                                 kept.end_time};
        show(window, kept.index, neighbour, false);
    }
    // Emptied so that no neighbour is shown again for the next match; the entries stay for reuse.
    window.kept_start = 0;
    window.kept_count = 0;
    show(window, index, event, true);
    // Set, not added: with `after_` 2, matches at 5 and 6 lead to 7 and 8 being shown.
    window.after_left = after_;
}

void context_window::other(const subtitle_event& event) {
    track_window& window = window_of(*event.track);
    const std::uint64_t index = window.next_index++;
    // Shown here and not kept, or the next match would show it twice.
    if (window.after_left > 0) {
        --window.after_left;
        show(window, index, event, false);
        return;
    }
    keep(window, index, event);
}

bool context_window::showing_after() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const track_window& window) { return window.after_left > 0; });
}

}  // namespace cuesift
