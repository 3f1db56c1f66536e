#pragma once

#include <memory>

#include "file/byte_span.hpp"
#include "source/subtitle_source.hpp"

namespace sup_file {

// A bare PGS file (.sup), as Blu-ray discs store a subtitle stream: it begins with a segment's
// "PG" header.
bool claims(cuesift::byte_span first_bytes);

// Its one track's subtitles, read by the run's image text reading; none in a run without one.
std::unique_ptr<cuesift::subtitle_source> open_subtitles(const cuesift::source_input& input,
                                                         const cuesift::source_options& options);

// Its one track, as the search treats it.
void list_tracks(const cuesift::source_input& input, const cuesift::source_options& options,
                 const cuesift::track_lister& each);

}  // namespace sup_file
