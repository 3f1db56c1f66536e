#include "output/track_list_action.hpp"

#include <string_view>

#include "output/output.hpp"
#include "output/visible_controls.hpp"
#include "source/listed_track.hpp"

namespace cuesift {
namespace {

// Appends a tab and a field, its control characters as spaces: a tab or line break would cut
// the line's fields, an escape sequence would act on the terminal, and EBML pads with NULs.
void append_field(std::string& line, std::string_view field) {
    line += '\t';
    for (const char c : field) {
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        line += control ? ' ' : c;
    }
}

}  // namespace

track_list_action::track_list_action(bool colors, bool mark_chosen, bool visible_controls)
    : mark_chosen_(mark_chosen), visible_controls_(visible_controls) {
    if (colors) {
        name_color_ = "\x1b[35m";
        separator_color_ = "\x1b[34m";
        reset_color_ = "\x1b[0m";
    }
}

void track_list_action::begin_file(const searched_file& file) { file_name_ = file.display_name; }

void track_list_action::track(const listed_track& listed) {
    const subtitle_track& track = *listed.track;
    std::string line;
    if (file_name_) {
        line += name_color_;
        append_shown(line, *file_name_, visible_controls_);
        line += separator_color_;
        line += ':';
        line += reset_color_;
    }
    line += std::to_string(track.number);
    append_field(line, track_kind(listed.type));
    append_field(line, track.codec_id);
    append_field(line, track_language(track));
    append_field(line, track.name);
    append_field(line, treatment_text(listed.treatment, mark_chosen_ && listed.chosen));
    line += '\n';
    write_output(line);
}

}  // namespace cuesift
