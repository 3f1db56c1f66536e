#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string_view>

#include "matroska/ebml.hpp"

namespace matroska {

// The NUMBER_OF_FRAMES statistics tags of the given Tags elements, by the TrackUID their Targets
// name. A Tag counts only when its _STATISTICS_WRITING_APP is writing_app, or mkvpropedit in a file
// mkvmerge wrote: statistics written by another application than the one that wrote the file may
// be stale. A track whose counting Tags disagree, or give something other than one decimal number
// each, is left out.
std::map<std::uint64_t, std::uint64_t> read_frame_count_tags(std::span<const element> tags,
                                                             std::string_view writing_app);

}  // namespace matroska
