#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "matching/action.hpp"

namespace cuesift {

// Writes one line per match on standard output: the display name when there is one, the
// presentation time and the text with the matched bytes highlighted, coloured on a terminal.
class print_action final : public action {
public:
    print_action();
    explicit print_action(std::string file_name);
    // Colours chosen by the caller instead of by standard output.
    print_action(std::optional<std::string> file_name, bool colors);

    // Throws what the frame's timestamp throws, before anything is written, and std::system_error
    // when the write fails.
    void apply(std::string text, const matroska::frame& frame, match_span span) override;

    // The whole line for one match, line feed included.
    std::string line(std::chrono::milliseconds time, const std::string& text,
                     match_span span) const;

    // Whether standard output takes escape sequences.
    static bool colors_enabled();

private:
    std::optional<std::string> file_name_;
    std::string name_color_;
    std::string separator_color_;
    std::string time_color_;
    std::string match_color_;
    std::string reset_color_;
};

}  // namespace cuesift
