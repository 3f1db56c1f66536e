#include "extract/ass_text_extractor.hpp"

#include <optional>

#include "extract/fixed_patterns.hpp"

namespace cuesift {

std::string ass_text_extractor::codec_text(matroska::byte_span payload) const {
    std::string text(payload.chars());
    std::optional<regex_span> event_text = ass_event_pattern().find(text, 0, 1);
    if (!event_text) return text;
    // Group 1 always runs to the end of the text, so dropping the fields leaves exactly it.
    text.erase(0, event_text->position);
    text = ass_override_pattern().replace_all(text, "");
    return ass_hard_break_pattern().replace_all(text, " ");
}

}  // namespace cuesift
