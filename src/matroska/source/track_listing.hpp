#pragma once

#include "source/subtitle_source.hpp"

namespace matroska {

// Every track of a Matroska or WebM file, in stored order, from its head and its Tracks, never
// its blocks.
void list_tracks(const cuesift::source_input& input, const cuesift::source_options& options,
                 const cuesift::track_lister& each);

}  // namespace matroska
