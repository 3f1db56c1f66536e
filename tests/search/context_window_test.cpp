#include "search/context_window.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace cuesift {
namespace {

using std::chrono::milliseconds;

// What the action that shows subtitles is handed, one entry each: "1b:3000" for the match b of
// track 1 at 3 s, "1b-3000" for the same subtitle as context, "--" for a break.
class shown_log final : public action {
public:
    explicit shown_log(std::vector<std::string>& lines) : lines_(lines) {}
    bool needs_time() const override { return true; }
    void match(const subtitle_event& event) override { write(':', event); }
    void context(const subtitle_event& event) override { write('-', event); }
    void context_break() override { lines_.push_back("--"); }

private:
    void write(char kind, const subtitle_event& event) {
        const auto ms = [](std::chrono::nanoseconds time) {
            return std::to_string(std::chrono::duration_cast<milliseconds>(time).count());
        };
        std::string line = std::to_string(event.track->number);
        line += event.text;
        line += kind;
        line += ms(event.time);
        if (event.end_time) {
            line += '~';
            line += ms(*event.end_time);
        }
        lines_.push_back(line);
    }
    std::vector<std::string>& lines_;
};

const subtitle_track tracks[] = {
    {0, "S_TEXT/UTF8", "", std::nullopt, std::nullopt},
    {1, "S_TEXT/UTF8", "", std::nullopt, std::nullopt},
    {2, "S_TEXT/ASS", "", std::nullopt, std::nullopt},
};

// Plays a search to the window: words like "1a" are subtitles of track 1 in file order, a capital
// letter ("1B") a match, and "|" starts the next file. The subtitle at position k of the script
// shows at k seconds; those of track 2 have no end time, the others end half a second later.
std::vector<std::string> shown(std::size_t before, std::size_t after, const std::string& script) {
    std::vector<std::string> lines;
    shown_log log(lines);
    context_window window(log, before, after);
    window.begin_file();
    std::size_t position = 0;
    for (std::size_t at = 0; at < script.size(); ++at) {
        const char c = script[at];
        if (c == ' ') continue;
        if (c == '|') {
            window.begin_file();
            continue;
        }
        const subtitle_track& track = tracks[c - '0'];
        const char letter = script[++at];
        const std::string text(1, static_cast<char>(std::tolower(letter)));
        subtitle_event event{&track, 0, text, {0, 1}, milliseconds(1000 * ++position)};
        if (track.number != 2) event.end_time = event.time + milliseconds(500);
        if (std::isupper(letter)) {
            window.match(event);
        } else {
            window.other(event);
        }
    }
    return lines;
}

struct context_case {
    const char* name;
    std::size_t before;
    std::size_t after;
    std::string script;
    std::vector<std::string> shown;
};

const context_case context_cases[] = {
    {"after", 0, 1, "1a 1B 1c 1d", {"1b:2000~2500", "1c-3000~3500"}},
    {"before_keeps_its_own_times", 2, 0, "1a 1b 1c 1D 1e",
     {"1b-2000~2500", "1c-3000~3500", "1d:4000~4500"}},
    {"before_the_first_subtitle_of_the_track", 2, 0, "1A 1b", {"1a:1000~1500"}},
    {"after_the_last_subtitle_of_the_track", 0, 2, "1a 1B", {"1b:2000~2500"}},
    {"matches_sharing_context_show_it_once", 1, 1, "1a 1B 1c 1D 1e 1f",
     {"1a-1000~1500", "1b:2000~2500", "1c-3000~3500", "1d:4000~4500", "1e-5000~5500"}},
    {"groups_that_touch_need_no_break", 1, 1, "1A 1b 1c 1D",
     {"1a:1000~1500", "1b-2000~2500", "1c-3000~3500", "1d:4000~4500"}},
    {"groups_apart_are_broken", 1, 1, "1A 1b 1c 1d 1E",
     {"1a:1000~1500", "1b-2000~2500", "--", "1d-4000~4500", "1e:5000~5500"}},
    {"neighbouring_matches", 1, 1, "1A 1B", {"1a:1000~1500", "1b:2000~2500"}},
    {"match_within_after_context_restarts_it", 0, 1, "1A 1B 1c 1d",
     {"1a:1000~1500", "1b:2000~2500", "1c-3000~3500"}},
    {"context_comes_from_the_same_track", 1, 1, "1a 2X 1B 2y 1c 2z",
     {"2x:2000", "--", "1a-1000~1500", "1b:3000~3500", "2y-4000", "1c-5000~5500"}},
    {"other_tracks_do_not_break_a_group", 0, 1, "1A 2x 1b", {"1a:1000~1500", "1b-3000~3500"}},
    {"each_file_starts_afresh_after_a_break", 1, 1, "1A 1b | 1c 1D",
     {"1a:1000~1500", "1b-2000~2500", "--", "1c-3000~3500", "1d:4000~4500"}},
    {"before_kept_in_one_file_is_not_shown_in_the_next", 1, 0, "1a | 1B", {"1b:2000~2500"}},
    {"no_context_at_all", 0, 0, "1a 1B 1c 1D", {"1b:2000~2500", "--", "1d:4000~4500"}},
    {"before_refills_after_a_match", 2, 0, "1a 1b 1c 1D 1e 1f 1g 1H",
     {"1b-2000~2500", "1c-3000~3500", "1d:4000~4500", "--", "1f-6000~6500", "1g-7000~7500",
      "1h:8000~8500"}},
    // A count far past what memory could hold, as people write for "everything before".
    {"before_past_memory_keeps_what_was_seen", std::numeric_limits<std::size_t>::max(),
     std::numeric_limits<std::size_t>::max(), "1a 2b 1c 1D 1e",
     {"1a-1000~1500", "1c-3000~3500", "1d:4000~4500", "1e-5000~5500"}},
};

TEST(context_window, shows_neighbours_of_the_same_track_once_with_breaks_between_groups) {
    for (const context_case& c : context_cases) {
        EXPECT_EQ(shown(c.before, c.after, c.script), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace cuesift
