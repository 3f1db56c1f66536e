#pragma once

#include <cstdint>

namespace mp4 {

// One sample of a track: where its bytes lie, and when it shows and for how long, in the track's
// media ticks (the decode time plus any composition offset).
struct sample {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::int64_t time = 0;
    std::uint64_t duration = 0;
};

}  // namespace mp4
