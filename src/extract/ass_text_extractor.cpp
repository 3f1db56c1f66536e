#include "extract/ass_text_extractor.hpp"

#include <optional>
#include <string_view>

#include "extract/ass_override_blocks.hpp"
#include "text/fixed_patterns.hpp"

namespace cuesift {

std::string ass_text_extractor::codec_text(matroska::byte_span payload) const {
    const std::string_view bytes = payload.chars();
    std::optional<regex_span> event_text = ass_event_pattern().find(bytes, 0, 1);
    if (!event_text) return std::string(bytes);
    // Group 1 always runs to the end of the payload, so everything from its start is the text.
    const std::string visible = remove_override_blocks(bytes.substr(event_text->position));
    return ass_hard_break_pattern().replace_all(visible, " ");
}

}  // namespace cuesift
