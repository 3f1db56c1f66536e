#include "output/files_with_matches_action.hpp"

#include "output/output.hpp"

namespace cuesift {

files_with_matches_action::files_with_matches_action(bool colors) {
    if (colors) {
        name_color_ = "\x1b[35m";
        reset_color_ = "\x1b[0m";
    }
}

void files_with_matches_action::begin_file(const searched_file& file) {
    path_ = file.path;
    matched_ = false;
}

void files_with_matches_action::match(const subtitle_event&) {
    if (matched_) return;
    matched_ = true;
    write_output(name_color_ + path_ + reset_color_ + '\n');
}

}  // namespace cuesift
