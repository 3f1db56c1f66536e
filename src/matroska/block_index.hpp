#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "file/access_advice.hpp"
#include "file/piece_reader.hpp"
#include "matroska/cluster_blocks.hpp"
#include "matroska/cue_points.hpp"
#include "matroska/document.hpp"
#include "matroska/frame.hpp"

namespace matroska {

using cuesift::access_advice;
using cuesift::piece_reader;

// A track whose frames are wanted, as its TrackEntry names it.
struct indexed_track {
    std::uint64_t number = 0;
    std::uint64_t uid = 0;
};

// A block an index leads to, and its Cluster: where they lie among the file's bytes.
struct indexed_block {
    cluster_location cluster;
    stored_block block;
};

// The largest SimpleBlock, BlockGroup or Block the index copies through its reader: no subtitle
// frame comes near it. A cue at a larger one leaves the file to the walk, which reads in place,
// so that the copy stays small whatever size a file claims.
inline constexpr std::uint64_t largest_indexed_block = std::uint64_t{8} << 20;

// The blocks the cue points of the given tracks lead to, one entry per block, in file order,
// when they provably hold every frame of those tracks; nothing otherwise. That needs a SeekHead
// naming Info, Cues and Tags, and for each track: a NUMBER_OF_FRAMES statistics tag written by the
// application the Info names as WritingApp; every cue of the track leading to a block of that
// track (its laced frames all counted) in a Cluster of known size; and as many frames reached,
// each block once, as the tag counts. A cue may point at a SimpleBlock or BlockGroup of known size
// at its relative position in the Cluster, or at the Block inside a BlockGroup, as some mkvmerge
// versions do, of at most largest_indexed_block bytes; that Block must be its group's first, the one the walk reads, and the entry names
// the group, where the walk finds its duration. The elements the cues point at must not overlap,
// but for a BlockGroup and the Block inside it. The Tags and the Cues are read in place; the
// Clusters' heads and the blocks through `reader`, each advised as needed before it is read. The
// caller advises sparse reading beforehand, for a file not yet in memory.
std::optional<std::vector<indexed_block>> read_block_index(const document& file,
                                                           std::span<const indexed_track> tracks,
                                                           const access_advice& advice,
                                                           piece_reader& reader);

}  // namespace matroska
