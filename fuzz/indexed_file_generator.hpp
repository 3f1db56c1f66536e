#pragma once

// Honest indexed files made from a fuzzer's bytes: the small file the index tests start from,
// changed by the edits the bytes spell (frame texts, lacing, BlockGroups, durations, timecodes,
// blocks and Clusters added, codecs, cues dropped or doubled, a statistics tag off by one). The
// cues always lead to the starts of blocks, and a tag promises fewer frames than are stored only
// when every block has its cue: what the index path trusts of a file holds, so wherever the index
// path serves, it must give what the walk gives.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cuesift::fuzzing {

std::vector<std::uint8_t> generated_indexed_file(const std::uint8_t* data, std::size_t size);

}  // namespace cuesift::fuzzing
