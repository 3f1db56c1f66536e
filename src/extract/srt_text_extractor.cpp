/*
 * Appends the tag-free cue to text that extract() has already emptied, then replaces line breaks
 * in place.
 */
#include "extract/srt_text_extractor.hpp"

#include "text/line_breaks.hpp"
#include "text/markup_tags.hpp"

namespace cuesift {

void srt_text_extractor::codec_text(cuesift::byte_span payload, std::string& text) const {
    append_without_markup_tags(payload.chars(), text);
    spaces_for_line_breaks(text);
}

}  // namespace cuesift
