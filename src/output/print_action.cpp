/*
 * Builds each shown subtitle as a single string and hands it to write_output in one call. Matches
 * and context share the same builder and differ in separator and highlight. The name set by
 * begin_file prefixes each line until the next file begins.
 */
#include "output/print_action.hpp"

#include "output/output.hpp"
#include "output/time_text.hpp"
#include "output/visible_controls.hpp"

namespace cuesift {

print_action::print_action(bool colors, bool visible_controls)
    : visible_controls_(visible_controls) {
    // Without colours these strings stay empty, so line() appends them without testing.
    if (colors) {
        name_color_ = "\x1b[35m";
        separator_color_ = "\x1b[34m";
        time_color_ = "\x1b[32m";
        match_color_ = "\x1b[31m";
        reset_color_ = "\x1b[0m";
    }
}

bool print_action::colors_enabled() { return output_shows_colors(); }

const std::string& print_action::line(char separator, std::chrono::nanoseconds time,
                                      std::string_view text, const match_span* match) {
    // Without a match, `before` keeps the whole text and is all that is appended.
    std::string_view before = text;
    std::string_view matched;
    std::string_view after;
    if (match) {
        matched = matched_bytes(text, *match);
        // For "hello world!" with position 6 and 5 matched bytes, `before` is "hello " and `after`
        // starts at byte 11: "!".
        before = text.substr(0, static_cast<std::size_t>(match->position));
        after = text.substr(before.size() + matched.size());
    }

    std::string& out = line_;
    out.clear();
    if (file_name_) {
        out += name_color_;
        append_shown(out, *file_name_, visible_controls_);
        out += separator_color_;
        out += separator;
    }
    out += time_color_;
    // duration_cast truncates toward zero, as the printed time must.
    append_time_text(out, std::chrono::duration_cast<std::chrono::milliseconds>(time));
    out += separator_color_;
    out += separator;
    out += reset_color_;
    append_shown(out, before, visible_controls_);
    if (match) {
        out += match_color_;
        append_shown(out, matched, visible_controls_);
        out += reset_color_;
        append_shown(out, after, visible_controls_);
    }
    out += '\n';
    return out;
}

// A file without a display name clears the last one, so its lines start with the time.
void print_action::begin_file(const searched_file& file) { file_name_ = file.display_name; }

void print_action::match(const subtitle_event& event) {
    write_output(line(':', event.time, event.text, &event.span));
}

void print_action::context(const subtitle_event& event) {
    write_output(line('-', event.time, event.text, nullptr));
}

void print_action::context_break() {
    std::string out = separator_color_;
    out += "--";
    out += reset_color_;
    out += '\n';
    write_output(out);
}

}  // namespace cuesift
