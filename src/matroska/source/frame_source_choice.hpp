#pragma once

#include <memory>
#include <span>

#include "file/access_advice.hpp"
#include "file/piece_reader.hpp"
#include "matroska/index/block_index.hpp"
#include "matroska/document.hpp"
#include "matroska/frame.hpp"
#include "source/index_use.hpp"

namespace matroska {

// Where a file's frames come from: only the blocks its Cues lead to, when allowed, when some track
// of the file is not searched (otherwise the index would skip nothing), and when they are proven
// to hold every frame of the searched tracks (read_block_index); otherwise the walk of the whole
// Segment, advised to the system as reading in order. Both give the frames of the searched tracks
// alike, in file order. The index path reads blocks through `reader`.
// Whether the file has tracks that are not searched, whose blocks a walk passes over: only then
// can the index skip anything, and only then is a walk worth more than its subtitles.
bool passes_over_tracks(document& document, std::span<const indexed_track> searched_tracks);

std::unique_ptr<frame_source> frame_source_for(document& document,
                                               std::span<const indexed_track> searched_tracks,
                                               cuesift::index_use index,
                                               const cuesift::access_advice& advice,
                                               cuesift::piece_reader& reader);

}  // namespace matroska
