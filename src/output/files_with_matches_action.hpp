#pragma once

#include <string>

#include "search/action.hpp"

namespace cuesift {

// Writes the path of each file with a match, once, as it was given or walked, and ends that
// file's search at its first match. With `visible_controls` (for a terminal) the path shows its
// control bytes rather than sends them.
class files_with_matches_action final : public action {
public:
    files_with_matches_action(bool colors, bool visible_controls);

    bool needs_time() const override { return false; }
    void begin_file(const searched_file& file) override;
    // Throws output_error when the write fails.
    void match(const subtitle_event& event) override;
    bool file_done() const override { return matched_; }

private:
    bool visible_controls_;
    std::string path_;  // as written
    bool matched_ = false;
    std::string name_color_;
    std::string reset_color_;
};

}  // namespace cuesift
