#pragma once

#include <string>

#include "extract/subtitle_text_extractor.hpp"

namespace cuesift {

// SRT cues: tags in angle brackets removed, each line break turned into one space.
class srt_text_extractor final : public subtitle_text_extractor {
public:
    std::string extract(matroska::byte_span payload) const override;
};

}  // namespace cuesift
