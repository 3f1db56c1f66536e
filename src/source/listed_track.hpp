#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "source/subtitle_track.hpp"

namespace cuesift {

// What a search does with one track of a file, and why. The one decision behind both the search
// and --list-tracks, so that the listing says what the search does.
enum class track_treatment {
    searched,                   // text of a codec cuesift reads
    not_chosen,                 // such text, left out by --track or --language
    encrypted,                  // such text, encrypted
    compression_not_supported,  // such text, compressed (or encoded) in a way cuesift cannot undo
    images_searched,            // bitmaps of a kind cuesift reads (DVD, Blu-ray), read by --ocr
    images_not_chosen,          // such bitmaps, left out by --track or --language
    images_without_ocr,         // such bitmaps, in a run without --ocr
    image_subtitles,            // other bitmaps: DVB, BMP
    subtitles_not_read,         // another subtitle codec (D_WEBVTT/METADATA, S_KATE, USF, ...)
    video,
    audio,
    other,  // buttons, logos, control and metadata tracks
};

// A track of a file as --list-tracks tells of it: plain values valid for the call that gets them.
struct listed_track {
    const subtitle_track* track = nullptr;
    std::uint8_t type = 0;  // TrackType
    track_treatment treatment = track_treatment::other;
    bool chosen = true;  // by --track and --language; every track when neither is given
};

// Hears of a file's tracks one at a time, in stored order.
using track_lister = std::function<void(const listed_track&)>;

// TrackType values, as Matroska numbers them: every kind of file tells its tracks' kinds so.
inline constexpr std::uint8_t video_track_type = 1;
inline constexpr std::uint8_t audio_track_type = 2;
inline constexpr std::uint8_t subtitle_track_type = 0x11;
inline constexpr std::uint8_t metadata_track_type = 0x21;

// Whether the search reads the track's subtitles.
inline bool searched(track_treatment treatment) {
    return treatment == track_treatment::searched || treatment == track_treatment::images_searched;
}

// The name of a TrackType: "video", "audio", "subtitles" and the rest; "type N" for a value
// Matroska does not name.
std::string track_kind(std::uint8_t type);

// How the listing says it: what the track is, then what the search does with it, such as
// "image subtitles: not searched". `marked` puts "chosen, " before the latter, for a track that
// a --track or --language choice picks.
std::string treatment_text(track_treatment treatment, bool marked);

}  // namespace cuesift
