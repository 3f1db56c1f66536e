#include "extract/srt_text_extractor.hpp"

#include "text/fixed_patterns.hpp"

namespace cuesift {

std::string srt_text_extractor::codec_text(matroska::byte_span payload) const {
    std::string text(payload.chars());
    text = markup_tag_pattern().replace_all(text, "");
    return line_break_pattern().replace_all(text, " ");
}

}  // namespace cuesift
