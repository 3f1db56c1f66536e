#include "extract/subtitle_text_extractor.hpp"

#include "extract/ass_text_extractor.hpp"
#include "extract/srt_text_extractor.hpp"
#include "extract/tx3g_text_extractor.hpp"
#include "extract/webm_webvtt_text_extractor.hpp"
#include "extract/webvtt_text_extractor.hpp"

namespace cuesift {

void subtitle_text_extractor::extract(cuesift::byte_span payload, std::string& text) const {
    text.clear();
    // Without a NUL, find gives npos and first keeps every byte.
    codec_text(payload.first(payload.chars().find('\0')), text);
}

std::shared_ptr<subtitle_text_extractor> make_subtitle_text_extractor(std::string_view codec_id) {
    // string_view equality compares length and every byte: no folding, trimming or prefixes.
    if (codec_id == "S_TEXT/ASS") return std::make_shared<ass_text_extractor>();
    if (codec_id == "S_TEXT/SSA") return std::make_shared<ass_text_extractor>();
    if (codec_id == "S_TEXT/UTF8") return std::make_shared<srt_text_extractor>();
    if (codec_id == "S_TEXT/WEBVTT") return std::make_shared<webvtt_text_extractor>();
    // MP4's text: 3GPP timed text, QuickTime text (which ffmpeg writes in the same form), and
    // WebVTT cue payloads (ISO/IEC 14496-30).
    if (codec_id == "tx3g" || codec_id == "text") return std::make_shared<tx3g_text_extractor>();
    if (codec_id == "wvtt") return std::make_shared<webvtt_text_extractor>();
    // WebM's WebVTT kinds that a viewer reads; D_WEBVTT/METADATA is data for scripts, not text.
    if (codec_id == "D_WEBVTT/SUBTITLES" || codec_id == "D_WEBVTT/CAPTIONS" ||
        codec_id == "D_WEBVTT/DESCRIPTIONS") {
        return std::make_shared<webm_webvtt_text_extractor>();
    }
    return nullptr;
}

}  // namespace cuesift
