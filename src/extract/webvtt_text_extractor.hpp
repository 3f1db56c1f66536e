#pragma once

#include <string>

#include "extract/subtitle_text_extractor.hpp"

namespace cuesift {

// WebVTT cues: tags removed, &nbsp; and line breaks turned into spaces, ends trimmed.
class webvtt_text_extractor final : public subtitle_text_extractor {
public:
    std::string extract(matroska::byte_span payload) const override;
};

// Removes the ASCII whitespace bytes (space, tab, LF, VT, FF, CR) at the end, then at the start.
void trim_whitespace(std::string& text);

}  // namespace cuesift
