#pragma once

#include <cstdint>
#include <vector>

#include "image/subtitle_image.hpp"

namespace cuesift {

// A picture as Tesseract reads text best: 8-bit grey, black ink on white paper, row by row.
struct reading_page {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// The text of a subtitle picture made a page: the fill (the brightest and most opaque) is ink,
// its outline and the background are paper, the anti-aliasing between them goes to one side
// (the nearer of the fill and the darkest); cropped to the
// ink, scaled so that a line of text is about as tall as Tesseract reads best, with a margin of
// paper. An empty page (no pixels) when the picture has no ink.
reading_page page_for_reading(const subtitle_image& image);

}  // namespace cuesift
