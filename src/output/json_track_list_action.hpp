#pragma once

#include "output/json_values.hpp"
#include "search/action.hpp"

namespace cuesift {

// Writes JSON Lines for --list-tracks: one "track" message per track, with the path, the track
// as match messages show it, its kind, whether it is searched and chosen, and what the search
// does with it in the words of the listing; an "error" message for a file that failed.
class json_track_list_action final : public action {
public:
    bool needs_time() const override { return false; }
    void begin_file(const searched_file& file) override;
    // These throw output_error when the write fails.
    void track(const listed_track& listed) override;
    void end_file(const searched_file& file, const file_outcome& outcome) override;

private:
    json path_;
};

}  // namespace cuesift
