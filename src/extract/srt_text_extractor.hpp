#pragma once

#include <string>

#include "extract/subtitle_text_extractor.hpp"

namespace cuesift {

// SRT cues: tags in angle brackets removed, each line break turned into one space.
class srt_text_extractor final : public subtitle_text_extractor {
private:
    void codec_text(cuesift::byte_span payload, std::string& text) const override;
};

}  // namespace cuesift
