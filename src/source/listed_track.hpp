#pragma once

#include <cstdint>

#include "source/subtitle_track.hpp"

namespace cuesift {

// What a search does with one track of a file, and why. The one decision behind both the search
// and --list-tracks, so that the listing says what the search does.
enum class track_treatment {
    searched,                   // text of a codec cuesift reads
    not_chosen,                 // such text, left out by --track or --language
    encrypted,                  // such text, encrypted
    compression_not_supported,  // such text, compressed (or encoded) in a way cuesift cannot undo
    image_subtitles,            // bitmaps: DVD, Blu-ray, DVB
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

}  // namespace cuesift
