#include "extract/webvtt_text_extractor.hpp"

#include <string_view>

#include "text/fixed_patterns.hpp"
#include "text/line_breaks.hpp"
#include "text/markup_tags.hpp"

namespace cuesift {

void trim_whitespace(std::string& text) {
    // Exactly these six bytes: a UTF-8 no-break space is text, not whitespace.
    constexpr std::string_view whitespace(" \t\n\v\f\r");
    const std::size_t last = text.find_last_not_of(whitespace);
    if (last == std::string::npos) {
        text.clear();
        return;
    }
    // A byte to keep exists here, so the search below cannot give npos. Cutting the end first
    // leaves fewer bytes to move.
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(whitespace));
}

void webvtt_plain_text(std::string_view cue_text, std::string& text) {
    text.clear();
    append_without_markup_tags(cue_text, text);
    nbsp_entity_pattern().replace_all_in_place(text, " ");
    spaces_for_line_breaks(text);
    trim_whitespace(text);
}

void webvtt_text_extractor::codec_text(cuesift::byte_span payload, std::string& text) const {
    webvtt_plain_text(payload.chars(), text);
}

}  // namespace cuesift
