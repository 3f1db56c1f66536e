#pragma once

#include <string>

#include "extract/subtitle_text_extractor.hpp"

namespace cuesift {

// SSA/ASS event lines: the text after the eighth comma, without override blocks or drawings,
// with each \N as a space. A payload that is not an event line is passed on unchanged, but for
// the CRs and LFs that end it, which are dropped first.
class ass_text_extractor final : public subtitle_text_extractor {
private:
    void codec_text(cuesift::byte_span payload, std::string& text) const override;
};

}  // namespace cuesift
