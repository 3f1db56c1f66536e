#include "extract/ass_text_extractor.hpp"

#include <optional>
#include <string_view>

#include "extract/ass_override_blocks.hpp"
#include "text/fixed_patterns.hpp"

namespace cuesift {

void ass_text_extractor::codec_text(cuesift::byte_span payload, std::string& text) const {
    std::string_view bytes = payload.chars();
    // Some muxers store the event with the script's line ending; it is no part of the text, and
    // left in place it would keep the event line from matching.
    bytes = bytes.substr(0, bytes.find_last_not_of("\r\n") + 1);
    std::optional<regex_span> event_text = ass_event_pattern().find(bytes, 0, 1);
    if (!event_text) {
        text.assign(bytes);
        return;
    }
    // Group 1 always runs to the end of the payload, so everything from its start is the text.
    append_without_override_blocks(bytes.substr(event_text->position), text);
    ass_hard_break_pattern().replace_all_in_place(text, " ");
}

}  // namespace cuesift
