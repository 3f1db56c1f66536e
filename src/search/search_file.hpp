#pragma once

#include <filesystem>
#include <memory>
#include <span>

#include "matroska/access_advice.hpp"
#include "matroska/byte_span.hpp"
#include "matroska/piece_reader.hpp"
#include "search/action.hpp"
#include "search/index_use.hpp"
#include "search/matcher.hpp"
#include "search/track_choice.hpp"

namespace matroska {
class document;
class frame_source;
struct indexed_track;
}  // namespace matroska

namespace cuesift {

// Searches every subtitle frame of the chosen tracks of one Matroska or WebM file, handing each
// match to `file_action` (and, when it asks, every other subtitle as context) until the action has
// what it wants of the file. Reports nothing itself: a failure leaves as an exception, after the
// matches found so far, and damage passed over is described in `outcome.warning`, also when a
// failure follows; so does a file that shrank during the search, once the walk is done.
void search_file(const std::filesystem::path& path, const matcher& run_matcher,
                 action& file_action, file_outcome& outcome,
                 index_use index = index_use::when_complete,
                 const track_choice& tracks = track_choice());

// The same search over the bytes of a whole file already in memory.
void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action,
                     file_outcome& outcome, index_use index = index_use::when_complete,
                     const track_choice& tracks = track_choice());

// The same search, telling the system through `advice` how the file's bytes will be read: sparsely
// while the index may serve, in order once the walk is chosen. The index path reads the blocks it
// leads to, and their Clusters' heads, through `reader`.
void search_document(matroska::byte_span file, const matcher& run_matcher, action& file_action,
                     file_outcome& outcome, index_use index, const track_choice& tracks,
                     const matroska::access_advice& advice, matroska::piece_reader& reader);

// Where a file's frames come from: only the blocks its Cues lead to, when allowed, when some track
// of the file is not searched (otherwise the index would skip nothing), and when they are proven
// to hold every frame of the searched tracks (matroska::read_block_index); otherwise the walk of
// the whole Segment, advised to the system as reading in order. Both give the frames of the
// searched tracks alike, in file order. The index path reads blocks through `reader`.
std::unique_ptr<matroska::frame_source> frame_source_for(
    matroska::document& document, std::span<const matroska::indexed_track> searched_tracks,
    index_use index, const matroska::access_advice& advice, matroska::piece_reader& reader);

}  // namespace cuesift
