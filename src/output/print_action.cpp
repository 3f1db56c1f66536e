#include "output/print_action.hpp"

#include <stdexcept>

#include "output/output.hpp"
#include "output/time_text.hpp"

namespace cuesift {

print_action::print_action(bool colors) {
    if (colors) {
        name_color_ = "\x1b[35m";
        separator_color_ = "\x1b[34m";
        time_color_ = "\x1b[32m";
        match_color_ = "\x1b[31m";
        reset_color_ = "\x1b[0m";
    }
}

bool print_action::colors_enabled() { return output_shows_colors(); }

std::string print_action::line(std::chrono::milliseconds time, std::string_view text,
                               match_span span) const {
    if (span.position > text.size() || span.length > text.size() - span.position) {
        throw std::out_of_range("match span outside the subtitle text");
    }
    const auto position = static_cast<std::size_t>(span.position);
    const auto end = position + static_cast<std::size_t>(span.length);

    std::string out;
    out.reserve(text.size() + (file_name_ ? file_name_->size() : 0) + 64);
    if (file_name_) {
        out += name_color_;
        out += *file_name_;
        out += separator_color_;
        out += ':';
    }
    out += time_color_;
    append_time_text(out, time);
    out += separator_color_;
    out += ':';
    out += reset_color_;
    out += text.substr(0, position);
    out += match_color_;
    out += text.substr(position, end - position);
    out += reset_color_;
    out += text.substr(end);
    out += '\n';
    return out;
}

void print_action::begin_file(const searched_file& file) { file_name_ = file.display_name; }

void print_action::match(const subtitle_event& event) {
    // duration_cast truncates toward zero, as the printed time must.
    const auto time = std::chrono::duration_cast<std::chrono::milliseconds>(event.time);
    write_output(line(time, event.text, event.span));
}

}  // namespace cuesift
