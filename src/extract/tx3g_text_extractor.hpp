#pragma once

#include <string>

#include "extract/subtitle_text_extractor.hpp"

namespace cuesift {

// 3GPP timed text (MP4's tx3g) as plain text: styles live in boxes after the text, so the text
// keeps every byte but its line breaks, each turned into one space as an SRT cue's are.
class tx3g_text_extractor final : public subtitle_text_extractor {
private:
    void codec_text(cuesift::byte_span payload, std::string& text) const override;
};

}  // namespace cuesift
