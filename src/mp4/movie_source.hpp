#pragma once

#include <memory>

#include "file/byte_span.hpp"
#include "source/subtitle_source.hpp"

namespace mp4 {

// MP4, M4V and QuickTime files: the first box is ftyp, or for old QuickTime files moov, mdat,
// free, skip or wide with a size a box can have.
bool claims(cuesift::byte_span first_bytes);

// The subtitles of an MP4 or QuickTime file: the samples of its tx3g and wvtt tracks, from their
// sample tables and then from the movie fragments, each read alone through the piece reader so
// that no byte of the video is touched. Throws std::runtime_error on boxes that cannot be read.
std::unique_ptr<cuesift::subtitle_source> open_subtitles(const cuesift::source_input& input,
                                                         const cuesift::source_options& options);

}  // namespace mp4
