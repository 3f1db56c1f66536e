/*
 * Copies the payload unparsed, so angle brackets stay as text, then edits the copy in place.
 */
#include "extract/tx3g_text_extractor.hpp"

#include "text/fixed_patterns.hpp"

namespace cuesift {

void tx3g_text_extractor::codec_text(cuesift::byte_span payload, std::string& text) const {
    text.assign(payload.chars());
    line_break_pattern().replace_all_in_place(text, " ");
}

}  // namespace cuesift
