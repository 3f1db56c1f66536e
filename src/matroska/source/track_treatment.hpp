#pragma once

#include "matroska/document_records.hpp"
#include "source/listed_track.hpp"

namespace cuesift {

// A track as outputs show it.
subtitle_track shown_track(const matroska::document_track& track);

// The treatment of a track that the run's --track and --language choose or not, in a run that
// reads image subtitles (`ocr`) or not.
track_treatment treatment_of(const matroska::document_track& track, bool chosen, bool ocr);

}  // namespace cuesift
