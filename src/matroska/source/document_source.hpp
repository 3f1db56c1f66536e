#pragma once

#include <memory>

#include "file/byte_span.hpp"
#include "source/subtitle_source.hpp"

namespace matroska {

// Matroska and WebM files: they begin with the EBML header's ID.
bool claims(cuesift::byte_span first_bytes);

// The subtitles of a Matroska or WebM file: the frames of its text tracks, from the walk of its
// Segment or from the blocks its Cues lead to, decoded and turned into text by the track's
// extractor. Throws std::runtime_error when the file is not one (the document's messages).
std::unique_ptr<cuesift::subtitle_source> open_subtitles(const cuesift::source_input& input,
                                                         const cuesift::source_options& options);

}  // namespace matroska
