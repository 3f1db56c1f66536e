#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace cuesift {

// A subtitle drawn as a picture, reduced to what reading its text needs: each pixel's brightness
// and opacity, row by row from the top left.
struct subtitle_image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> luma;   // width * height values, 0 black to 255 white
    std::vector<std::uint8_t> alpha;  // width * height values, 0 transparent to 255 opaque
};

// A picture subtitle of one track, with when it shows and, when known, when it stops showing.
struct image_subtitle {
    std::chrono::nanoseconds start{};
    std::optional<std::chrono::nanoseconds> end{};
    subtitle_image image;
};

}  // namespace cuesift
