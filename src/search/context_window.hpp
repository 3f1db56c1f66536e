#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search/action.hpp"

namespace cuesift {

// Chooses the subtitles shown around each match: up to `before` subtitles of the same track
// before it and `after` after it, each shown once. The search tells it of every subtitle of the
// searched tracks; it hands the action that shows them each match, each chosen neighbour as
// context, and a break before a group that does not follow on from the track's last shown
// subtitle, once anything has been shown in the run (grep's "--", also between files).
class context_window {
public:
    context_window(action& shown, std::size_t before, std::size_t after);

    // Neighbours kept for a match that never came in the last file are dropped.
    void begin_file() { windows_.clear(); }
    void match(const subtitle_event& event);
    // A subtitle that did not match.
    void other(const subtitle_event& event);
    // Whether a match of the current file still wants subtitles after it.
    bool showing_after() const;

private:
    // A subtitle kept as a possible "before" neighbour: the event's views copied.
    struct kept_subtitle {
        std::uint64_t index = 0;
        std::uint8_t lace_index = 0;
        std::string text;
        std::chrono::nanoseconds time{};
        std::optional<std::chrono::nanoseconds> end_time;
    };

    // One track's place: its subtitles are numbered in order as they come.
    struct track_window {
        std::uint64_t number = 0;
        std::uint64_t next_index = 0;
        std::optional<std::uint64_t> last_shown;
        std::size_t after_left = 0;
        std::vector<kept_subtitle> kept;  // a ring of at most `before` entries, reused
        std::size_t kept_start = 0;
        std::size_t kept_count = 0;
    };

    track_window& window_of(const subtitle_track& track);
    void show(track_window& window, std::uint64_t index, const subtitle_event& event, bool matched);
    void keep(track_window& window, std::uint64_t index, const subtitle_event& event);

    action& shown_;
    std::size_t before_;
    std::size_t after_;
    std::vector<track_window> windows_;  // of the current file; a file has few tracks
    bool shown_any_ = false;
};

}  // namespace cuesift
