#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "file/access_advice.hpp"
#include "file/piece_reader.hpp"
#include "matroska/cluster_blocks.hpp"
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

// Memory for the copies of checked blocks that the walk of an index reads instead of the file: a
// movie's subtitle blocks take a few hundred KiB. Past it, blocks are read again, so that memory
// stays bounded whatever a file claims.
inline constexpr std::uint64_t kept_block_bytes = std::uint64_t{4} << 20;

// The blocks an index leads to, one entry per block, in file order, and copies of the first of
// them as they were checked, so that no block is read twice.
struct block_index {
    std::vector<indexed_block> blocks;
    // The bytes of blocks[0], blocks[1] ... blocks[kept_blocks - 1], one after another, at most
    // kept_block_bytes of them.
    std::vector<std::uint8_t> kept;
    std::size_t kept_blocks = 0;
};

// The blocks the cue points of the given tracks lead to, when they provably hold every frame of
// those tracks; nothing otherwise. That needs a SeekHead naming Info, Cues and Tags, and for each
// track: a NUMBER_OF_FRAMES statistics tag written by the application the Info names as
// WritingApp; every cue of the track leading to a block of that track (its laced frames all
// counted) in a Cluster of known size; and as many frames reached, each block once, as the tag
// counts. A cue may point at a SimpleBlock or BlockGroup of known size at its relative position in
// the Cluster, or at the Block inside a BlockGroup, as some mkvmerge versions do, of at most
// largest_indexed_block bytes; that Block must be its group's first, the one the walk reads, and
// the entry names the group, where the walk finds its duration. The elements the cues point at
// must not overlap, but for a BlockGroup and the Block inside it. The Tags and the Cues are read
// in place; the Clusters' heads and the blocks through `reader`, each advised as needed before it
// is read. The caller advises sparse reading beforehand, for a file not yet in memory.
std::optional<block_index> read_block_index(const document& file,
                                            std::span<const indexed_track> tracks,
                                            const access_advice& advice, piece_reader& reader);

}  // namespace matroska
