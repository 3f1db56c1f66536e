#pragma once

#include <string>
#include <string_view>

#include "extract/subtitle_text_extractor.hpp"

namespace cuesift {

// WebVTT cue text, as Matroska stores it (S_TEXT/WEBVTT): the block is the cue text alone.
class webvtt_text_extractor final : public subtitle_text_extractor {
private:
    void codec_text(cuesift::byte_span payload, std::string& text) const override;
};

// Replaces what `text` holds with the WebVTT steps on one cue text: tags removed, &nbsp; and
// line breaks turned into spaces, ends trimmed.
void webvtt_plain_text(std::string_view cue_text, std::string& text);

// Removes the ASCII whitespace bytes (space, tab, LF, VT, FF, CR) at the end, then at the start.
void trim_whitespace(std::string& text);

}  // namespace cuesift
