#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "search/action.hpp"

namespace cuesift {

// Writes one line per match on standard output: the file's display name when it has one, the
// presentation time and the text with the matched bytes highlighted, coloured when asked. A
// subtitle shown around a match is written the same way with `-` for `:` and nothing highlighted,
// and a line `--` stands for subtitles left out, as grep writes context. With `visible_controls`
// (for a terminal) the name and the text show their control bytes rather than send them.
class print_action final : public action {
public:
    print_action(bool colors, bool visible_controls);

    bool needs_time() const override { return true; }
    void begin_file(const searched_file& file) override;
    // Throws output_error when the write fails.
    void match(const subtitle_event& event) override;
    void context(const subtitle_event& event) override;
    void context_break() override;

    // Whether standard output takes escape sequences.
    static bool colors_enabled();

private:
    // The whole line for one subtitle, line feed included: the match highlighted when there is one.
    // Valid until the next call: one string serves every line.
    const std::string& line(char separator, std::chrono::nanoseconds time, std::string_view text,
                            const match_span* match);

    bool visible_controls_;
    std::optional<std::string> file_name_;
    std::string line_;
    std::string name_color_;
    std::string separator_color_;
    std::string time_color_;
    std::string match_color_;
    std::string reset_color_;
};

}  // namespace cuesift
