#pragma once

#include <optional>
#include <string>

#include "search/action.hpp"

namespace cuesift {

// Writes one line per track for --list-tracks: the file's display name and a colon when it has
// one, then, separated by tabs, the track's number, its kind, codec id, language (as --language
// reads it), name (empty when it has none) and what the search does with it. Control characters
// stored in a track's strings (tab, line breaks, NUL, escape) are written as spaces, so that each
// track keeps one line of six fields. With `visible_controls` (for a terminal) the display name
// shows its control bytes rather than sends them.
class track_list_action final : public action {
public:
    // `mark_chosen`: --track or --language was given, and the tracks they choose say so.
    track_list_action(bool colors, bool mark_chosen, bool visible_controls);

    bool needs_time() const override { return false; }
    void begin_file(const searched_file& file) override;
    // Throws output_error when the write fails.
    void track(const listed_track& listed) override;

private:
    std::optional<std::string> file_name_;
    bool mark_chosen_;
    bool visible_controls_;
    std::string name_color_;
    std::string separator_color_;
    std::string reset_color_;
};

}  // namespace cuesift
