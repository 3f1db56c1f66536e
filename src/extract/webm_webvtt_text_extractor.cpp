/*
 * Narrows the block to its cue text without copying, then lets the shared WebVTT steps fill the
 * caller's string.
 */
#include "extract/webm_webvtt_text_extractor.hpp"

#include <string_view>

#include "extract/webvtt_text_extractor.hpp"

namespace cuesift {

cuesift::byte_span webm_webvtt_cue_text(cuesift::byte_span block) {
    const std::string_view bytes = block.chars();
    const std::size_t first = bytes.find('\n');
    if (first == std::string_view::npos) return block;
    const std::size_t second = bytes.find('\n', first + 1);
    if (second == std::string_view::npos) return block;
    // For "id\n\ntext" the LFs are at 2 and 3, so four bytes go and "text" is left.
    return block.drop(second + 1);
}

void webm_webvtt_text_extractor::codec_text(cuesift::byte_span block, std::string& text) const {
    webvtt_plain_text(webm_webvtt_cue_text(block).chars(), text);
}

}  // namespace cuesift
