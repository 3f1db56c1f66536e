#include "matroska/source/track_treatment.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "extract/subtitle_text_extractor.hpp"
#include "matroska/frame_decoder.hpp"

namespace cuesift {
namespace {

// TrackType values.
constexpr std::uint8_t video_type = 1;
constexpr std::uint8_t audio_type = 2;
constexpr std::uint8_t subtitle_type = 0x11;

constexpr std::uint64_t encryption_type = 1;

// Codec ids of subtitles stored as pictures.
constexpr std::array<std::string_view, 4> image_codec_ids = {"S_VOBSUB", "S_HDMV/PGS", "S_DVBSUB",
                                                             "S_IMAGE/BMP"};

bool encrypted(const matroska::document_track& track) {
    return std::any_of(track.encodings.begin(), track.encodings.end(),
                       [](const matroska::content_encoding& encoding) {
                           return encoding.type == encryption_type || encoding.encryption_stored;
                       });
}

// What the track is and what the search does with it, the two halves of the listing's text.
struct treatment_words {
    std::string_view what;
    std::string_view done;
};

treatment_words words_of(track_treatment treatment) {
    switch (treatment) {
        case track_treatment::searched: return {"text", "searched"};
        case track_treatment::not_chosen: return {"text", "not chosen"};
        case track_treatment::encrypted: return {"text, encrypted", "not searched"};
        case track_treatment::compression_not_supported:
            return {"text, compression not supported", "not searched"};
        case track_treatment::image_subtitles: return {"image subtitles", "not searched"};
        case track_treatment::subtitles_not_read: return {"subtitle codec not read", "not searched"};
        case track_treatment::video: return {"video", "not searched"};
        case track_treatment::audio: return {"audio", "not searched"};
        case track_treatment::other: break;
    }
    return {"not subtitles", "not searched"};
}

}  // namespace

std::string track_kind(std::uint8_t type) {
    switch (type) {
        case video_type: return "video";
        case audio_type: return "audio";
        case 3: return "complex";
        case 0x10: return "logo";
        case subtitle_type: return "subtitles";
        case 0x12: return "buttons";
        case 0x20: return "control";
        case 0x21: return "metadata";
        default: return "type " + std::to_string(type);
    }
}

subtitle_track shown_track(const matroska::document_track& track) {
    return {track.number, track.codec_id, track.name, track.language, track.language_bcp47};
}

track_treatment treatment_of(const matroska::document_track& track, bool chosen) {
    // The codec decides, as it decides the search: a text codec is read whatever the TrackType.
    if (make_subtitle_text_extractor(track.codec_id)) {
        if (!matroska::decoding_for(track.encodings)) {
            return encrypted(track) ? track_treatment::encrypted
                                    : track_treatment::compression_not_supported;
        }
        return chosen ? track_treatment::searched : track_treatment::not_chosen;
    }
    if (std::find(image_codec_ids.begin(), image_codec_ids.end(), track.codec_id) !=
        image_codec_ids.end()) {
        return track_treatment::image_subtitles;
    }
    switch (track.type) {
        case video_type: return track_treatment::video;
        case audio_type: return track_treatment::audio;
        case subtitle_type: return track_treatment::subtitles_not_read;
        default: return track_treatment::other;
    }
}

std::string treatment_text(track_treatment treatment, bool marked) {
    const treatment_words words = words_of(treatment);
    std::string text(words.what);
    text += ": ";
    if (marked) text += "chosen, ";
    text += words.done;
    return text;
}

}  // namespace cuesift
