#include "extract/tx3g_text_extractor.hpp"

#include "text/line_breaks.hpp"

namespace cuesift {

void tx3g_text_extractor::codec_text(cuesift::byte_span payload, std::string& text) const {
    text.assign(payload.chars());
    spaces_for_line_breaks(text);
}

}  // namespace cuesift
