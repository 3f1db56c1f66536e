#pragma once

#include <string>

#include "extract/subtitle_text_extractor.hpp"

namespace cuesift {

// WebVTT as WebM stores it (D_WEBVTT/SUBTITLES, CAPTIONS, DESCRIPTIONS): the cue identifier, a
// line break, the cue settings, a line break, then the cue text. Only the cue text is read, by
// the same steps as webvtt_text_extractor; identifiers and settings are never shown or matched.
class webm_webvtt_text_extractor final : public subtitle_text_extractor {
private:
    void codec_text(cuesift::byte_span block, std::string& text) const override;
};

// The cue text of a WebM WebVTT block: what follows its second LF (a CR before an LF belongs to
// that line break); the whole block when it holds fewer than two LFs.
cuesift::byte_span webm_webvtt_cue_text(cuesift::byte_span block);

}  // namespace cuesift
