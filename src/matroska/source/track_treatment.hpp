#pragma once

#include <cstdint>
#include <string>

#include "matroska/document_records.hpp"
#include "source/listed_track.hpp"

namespace cuesift {

// The name of a TrackType: "video", "audio", "subtitles" and the rest; "type N" for a value
// Matroska does not name.
std::string track_kind(std::uint8_t type);

// A track as outputs show it.
subtitle_track shown_track(const matroska::document_track& track);

// The treatment of a track that the run's --track and --language choose or not.
track_treatment treatment_of(const matroska::document_track& track, bool chosen);

// How the listing says it: what the track is, then what the search does with it, such as
// "image subtitles: not searched". `marked` puts "chosen, " before the latter, for a track that
// a --track or --language choice picks.
std::string treatment_text(track_treatment treatment, bool marked);

}  // namespace cuesift
