#pragma once

#include <cstdint>

#include "mp4/movie.hpp"
#include "source/listed_track.hpp"
#include "source/subtitle_track.hpp"

namespace mp4 {

// A track as outputs show it: its track ID, its sample description as the codec, its name.
cuesift::subtitle_track shown_track(const movie_track& track);

// Its kind as Matroska numbers them, from its handler: closed captions and subtitle pictures are
// subtitles, and handlers of neither sound, picture nor text are metadata (timecodes, hints).
std::uint8_t track_type(const movie_track& track);

// What a search does with the track, when the run's --track and --language choose it or not:
// the sample description decides, as it decides the search.
cuesift::track_treatment treatment_of(const movie_track& track, bool chosen);

}  // namespace mp4
