#include "matroska/source/frame_source_choice.hpp"

#include <utility>

#include "matroska/index/index_walk.hpp"
#include "matroska/segment_walk.hpp"

namespace matroska {

bool passes_over_tracks(document& document, std::span<const indexed_track> searched_tracks) {
    return document.tracks().size() > searched_tracks.size();
}

std::unique_ptr<frame_source> frame_source_for(document& document,
                                               std::span<const indexed_track> searched_tracks,
                                               cuesift::index_use index,
                                               const cuesift::access_advice& advice,
                                               cuesift::piece_reader& reader) {
    // When every track is searched the walk reads no block the index would skip, and has no Cues
    // to read first.
    if (index == cuesift::index_use::when_complete && passes_over_tracks(document, searched_tracks)) {
        if (auto blocks = read_block_index(document, searched_tracks, advice, reader)) {
            return std::make_unique<index_walk>(std::move(*blocks), reader);
        }
    }
    advice.read_in_order();
    return std::make_unique<segment_walk>(document.segment_data());
}

}  // namespace matroska
