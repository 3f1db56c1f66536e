#pragma once

#include "source/subtitle_source.hpp"

namespace mp4 {

// Every track of an MP4 or QuickTime file, in stored order, from its moov box alone.
void list_tracks(const cuesift::source_input& input, const cuesift::source_options& options,
                 const cuesift::track_lister& each);

}  // namespace mp4
