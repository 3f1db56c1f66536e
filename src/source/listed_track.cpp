/*
 * Puts a track's type number and its treatment into the words of the track listing. treatment_text
 * joins the two halves that words_of picks, and track_kind works on its own from the stored
 * number.
 */
#include "source/listed_track.hpp"

#include <string_view>

namespace cuesift {
namespace {

// What the track is and what the search does with it, the two halves of the listing's text.
struct treatment_words {
    // Both views point at string literals, which last as long as the program, so the struct can be
    // returned by value.
    std::string_view what;
    std::string_view done;
};

treatment_words words_of(track_treatment treatment) {
    // There is no default case, so a compiler can warn when a treatment is added without words. A
    // value matching no case ends at the last return, as `other` does.
    switch (treatment) {
        case track_treatment::searched: return {"text", "searched"};
        case track_treatment::not_chosen: return {"text", "not chosen"};
        case track_treatment::encrypted: return {"text, encrypted", "not searched"};
        case track_treatment::compression_not_supported:
            return {"text, compression not supported", "not searched"};
        case track_treatment::images_searched: return {"image subtitles", "searched"};
        case track_treatment::images_not_chosen: return {"image subtitles", "not chosen"};
        case track_treatment::images_without_ocr: return {"image subtitles", "searched with --ocr"};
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
        case video_track_type: return "video";
        case audio_track_type: return "audio";
        case 3: return "complex";
        case 0x10: return "logo";
        case subtitle_track_type: return "subtitles";
        case 0x12: return "buttons";
        case 0x20: return "control";
        case metadata_track_type: return "metadata";
        // The byte is promoted to int, so it is written as a number and not as a character: 99
        // gives "type 99".
        default: return "type " + std::to_string(type);
    }
}

std::string treatment_text(track_treatment treatment, bool marked) {
    const treatment_words words = words_of(treatment);
    std::string text(words.what);
    text += ": ";
    // Added whatever the treatment is, so a marked track that can't be searched still shows it was
    // chosen: "text, encrypted: chosen, not searched".
    if (marked) text += "chosen, ";
    text += words.done;
    return text;
}

}  // namespace cuesift
