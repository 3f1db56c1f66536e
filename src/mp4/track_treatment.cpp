/*
 * Translates a parsed track into the terms shared with other sources: a description to show, a
 * kind, and what a search does with it. The handler gives the kind, while the sample description's
 * code decides whether text can be extracted. treatment_of tries the specific cases first and
 * falls back on track_type for the rest.
 */
#include "mp4/track_treatment.hpp"

#include <string>

#include "extract/subtitle_text_extractor.hpp"
#include "mp4/box_types.hpp"

namespace mp4 {
namespace {

// No id for a track without a sample description.
std::string codec_id_of(std::uint32_t codec) {
    std::string id;
    if (codec == 0) return id;
    // Takes the highest byte first, so 0x74783367 becomes "tx3g".
    for (int shift = 24; shift >= 0; shift -= 8) id += static_cast<char>((codec >> shift) & 0xFF);
    return id;
}

}  // namespace

cuesift::subtitle_track shown_track(const movie_track& track) {
    cuesift::subtitle_track shown;
    shown.number = track.id;
    shown.codec_id = codec_id_of(track.codec);
    shown.name = track.name;
    shown.language = track.language;
    shown.language_bcp47 = track.language_bcp47;
    return shown;
}

std::uint8_t track_type(const movie_track& track) {
    if (is_text_handler(track.handler) || track.handler == handler::clcp || track.handler == handler::subp) {
        return cuesift::subtitle_track_type;
    }
    if (track.handler == handler::vide) return cuesift::video_track_type;
    if (track.handler == handler::soun) return cuesift::audio_track_type;
    return cuesift::metadata_track_type;
}

cuesift::track_treatment treatment_of(const movie_track& track, bool chosen) {
    using cuesift::track_treatment;
    // Asks for an extractor just to learn whether one exists for this codec; text without one ends
    // below as subtitles_not_read.
    if (is_text_handler(track.handler) && cuesift::make_subtitle_text_extractor(codec_id_of(track.codec))) {
        return chosen ? track_treatment::searched : track_treatment::not_chosen;
    }
    // Must precede the switch, where track_type would count these pictures among the subtitles not
    // read.
    if (track.handler == handler::subp) return track_treatment::image_subtitles;
    switch (track_type(track)) {
        case cuesift::video_track_type: return track_treatment::video;
        case cuesift::audio_track_type: return track_treatment::audio;
        case cuesift::subtitle_track_type: return track_treatment::subtitles_not_read;
        default: return track_treatment::other;
    }
}

}  // namespace mp4
