/*
 * Sorts a track into the treatment a listing reports, from its codec id, its content encodings,
 * the run's choice and whether OCR is on. The tests go from text that can be extracted, through
 * pictures that can be decoded and picture codecs known only by name, to the bare track type. The
 * first match decides, so their order matters.
 */
#include "matroska/source/track_treatment.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "extract/subtitle_text_extractor.hpp"
#include "matroska/frame_decoder.hpp"
#include "matroska/source/picture_track.hpp"

namespace cuesift {
namespace {

constexpr std::uint64_t encryption_type = 1;

// Codec ids of subtitles stored as pictures.
constexpr std::array<std::string_view, 4> image_codec_ids = {"S_VOBSUB", "S_HDMV/PGS", "S_DVBSUB",
                                                             "S_IMAGE/BMP"};

// One matching encoding among several is enough, and stored encryption counts even when the type
// says otherwise.
bool encrypted(const matroska::document_track& track) {
    return std::any_of(track.encodings.begin(), track.encodings.end(),
                       [](const matroska::content_encoding& encoding) {
                           return encoding.type == encryption_type || encoding.encryption_stored;
                       });
}

}  // namespace

subtitle_track shown_track(const matroska::document_track& track) {
    return {track.number, track.codec_id, track.name, track.language, track.language_bcp47};
}

track_treatment treatment_of(const matroska::document_track& track, bool chosen, bool ocr) {
    // The codec decides, as it decides the search: a text codec is read whatever the TrackType.
    if (make_subtitle_text_extractor(track.codec_id)) {
        // Tested before the choice, so a chosen track that cannot be decoded is not reported as
        // searched.
        if (!matroska::decoding_for(track.encodings)) {
            return encrypted(track) ? track_treatment::encrypted
                                    : track_treatment::compression_not_supported;
        }
        return chosen ? track_treatment::searched : track_treatment::not_chosen;
    }
    // A picture track whose encodings cannot be undone falls through to the list below: an
    // encrypted S_VOBSUB track is reported as image_subtitles, not as encrypted.
    if (matroska::picture_codec(track.codec_id) && matroska::decoding_for(track.encodings)) {
        if (!ocr) return track_treatment::images_without_ocr;
        return chosen ? track_treatment::images_searched : track_treatment::images_not_chosen;
    }
    if (std::find(image_codec_ids.begin(), image_codec_ids.end(), track.codec_id) !=
        image_codec_ids.end()) {
        return track_treatment::image_subtitles;
    }
    switch (track.type) {
        case video_track_type: return track_treatment::video;
        case audio_track_type: return track_treatment::audio;
        case subtitle_track_type: return track_treatment::subtitles_not_read;
        default: return track_treatment::other;
    }
}

}  // namespace cuesift
