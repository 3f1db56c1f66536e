/*
 * Prepares the path as a file begins and writes it at the first match, which also makes file_done
 * true.
 */
#include "output/files_with_matches_action.hpp"

#include "output/output.hpp"
#include "output/visible_controls.hpp"

namespace cuesift {

files_with_matches_action::files_with_matches_action(bool colors, bool visible_controls)
    : visible_controls_(visible_controls) {
    // Without colours both strings stay empty, so match can join them unconditionally.
    if (colors) {
        name_color_ = "\x1b[35m";
        reset_color_ = "\x1b[0m";
    }
}

void files_with_matches_action::begin_file(const searched_file& file) {
    path_.clear();
    append_shown(path_, file.path, visible_controls_);
    matched_ = false;
}

void files_with_matches_action::match(const subtitle_event&) {
    // A further match in the same file must not repeat the path.
    if (matched_) return;
    matched_ = true;
    write_output(name_color_ + path_ + reset_color_ + '\n');
}

}  // namespace cuesift
