/*
 * Writes a copy of the payload without its tags into the caller's string, then edits that string
 * in place.
 */
#include "extract/srt_text_extractor.hpp"

#include "text/fixed_patterns.hpp"

namespace cuesift {

void srt_text_extractor::codec_text(cuesift::byte_span payload, std::string& text) const {
    markup_tag_pattern().replace_all(payload.chars(), "", text);
    line_break_pattern().replace_all_in_place(text, " ");
}

}  // namespace cuesift
