#pragma once

#include <string>
#include <string_view>

#include "extract/subtitle_text_extractor.hpp"

namespace cuesift {

// WebVTT cue text, as Matroska stores it (S_TEXT/WEBVTT): the block is the cue text alone.
class webvtt_text_extractor final : public subtitle_text_extractor {
private:
    std::string codec_text(matroska::byte_span payload) const override;
};

// The WebVTT steps on one cue text: tags removed, &nbsp; and line breaks turned into spaces,
// ends trimmed.
std::string webvtt_plain_text(std::string_view cue_text);

// Removes the ASCII whitespace bytes (space, tab, LF, VT, FF, CR) at the end, then at the start.
void trim_whitespace(std::string& text);

}  // namespace cuesift
