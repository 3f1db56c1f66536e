#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "matroska/access_advice.hpp"
#include "matroska/cluster_blocks.hpp"
#include "matroska/cue_points.hpp"
#include "matroska/document.hpp"
#include "matroska/frame.hpp"

namespace matroska {

// A track whose frames are wanted, as its TrackEntry names it.
struct indexed_track {
    std::uint64_t number = 0;
    std::uint64_t uid = 0;
};

// A block where a cue point leads, with its Cluster.
struct located_block {
    cluster_location cluster;
    stored_block block;
    byte_span element;  // the SimpleBlock, BlockGroup or Block the cue points at, header included
    // The cue points at a Block inside a BlockGroup: the group, where the duration is, not known.
    bool inner_block = false;
};

// The block at a cue target: the SimpleBlock or BlockGroup (some mkvmerge versions point at the
// Block inside the BlockGroup, which is taken too) at the relative position of a Cluster of known
// size. Nothing when there is none: a Cluster of unknown size is passed over, since the walk ends
// it elsewhere than its size field does.
std::optional<located_block> locate_block(byte_span segment_data, const cue_target& target);

// The cue targets of the given tracks, one per block, in file order, when they provably lead to
// every frame of those tracks; nothing otherwise. That needs a SeekHead naming Info, Cues and
// Tags, and for each track: a NUMBER_OF_FRAMES statistics tag written by the application the Info
// names as WritingApp; every cue of the track leading to a block of that track (its laced frames
// all counted); and as many frames reached, each block once, as the tag counts. The elements the
// cues point at must not overlap, but for a BlockGroup and the Block inside it. A cue at a Block
// is taken as one at its BlockGroup, found by reading the Cluster's children as the walk does, and
// must lead to the group's first Block; the targets given back name the group. The Tags, the Cues
// and the blocks are each advised as needed before they are read; the caller advises sparse
// reading beforehand, for a file not yet in memory.
std::optional<std::vector<cue_target>> read_block_index(const document& file,
                                                        std::span<const indexed_track> tracks,
                                                        const access_advice& advice);

}  // namespace matroska
