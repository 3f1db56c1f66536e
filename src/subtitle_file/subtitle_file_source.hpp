#pragma once

#include <memory>

#include "file/byte_span.hpp"
#include "source/subtitle_source.hpp"

namespace subtitle_file {

// Whether a file's first bytes are those of an SRT, ASS/SSA or WebVTT file, whatever its name.
bool claims(cuesift::byte_span first_bytes);

// The subtitles of an SRT, ASS/SSA or WebVTT file as one track: its cues in start-time order,
// each one's text given by the extractor of the codec mkvmerge stores the file under, so a file
// shows what the same file muxed into Matroska shows. The whole file is read at once; blocks that
// did not parse are told as damage.
std::unique_ptr<cuesift::subtitle_source> open_subtitles(const cuesift::source_input& input,
                                                         const cuesift::source_options& options);

// The file's one track, as its search shows it and treats it. The whole file is read, as the
// codec (ASS or SSA) is told by its sections.
void list_tracks(const cuesift::source_input& input, const cuesift::source_options& options,
                 const cuesift::track_lister& each);

}  // namespace subtitle_file
