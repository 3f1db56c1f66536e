#include "ocr/reading_page.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cuesift {
namespace {

// The fill is what shows at least half as bright as the brightest pixel, so that text faded in
// or out (a palette of half the opacity) still has its fill; a picture never brighter than this
// shows no text.
constexpr int dimmest_fill = 48;
// The height, in pixels, a line of text (ascenders to descenders) is scaled to.
constexpr double line_height = 40.0;
constexpr std::uint32_t margin = 12;
// However small the text, or however large the picture, the page stays within these.
constexpr double largest_scale = 8.0;
constexpr double largest_side = 8192.0;

struct ink_box {
    std::uint32_t left, top, right, bottom;  // right and bottom one past the last ink
};

// How bright a pixel shows over black: the fill is bright and opaque, the outline dark, the
// background transparent.
class brightness {
public:
    explicit brightness(const subtitle_image& image) : image_(image) {
        int brightest = 0;
        for (std::size_t i = 0; i < image.luma.size(); ++i) brightest = std::max(brightest, at(i));
        threshold_ = std::max(dimmest_fill, (brightest + 1) / 2);
    }
    int at(std::uint32_t x, std::uint32_t y) const { return at(std::size_t{y} * image_.width + x); }
    bool ink(std::uint32_t x, std::uint32_t y) const { return at(x, y) >= threshold_; }
    int threshold() const { return threshold_; }

private:
    int at(std::size_t i) const { return image_.luma[i] * image_.alpha[i] / 255; }

    const subtitle_image& image_;
    int threshold_ = 0;
};

// Counts the ink of each row, and boxes it all; nothing when there is none.
bool find_ink(const brightness& picture, const subtitle_image& image, ink_box& box,
              std::vector<std::uint32_t>& row_ink) {
    box = {image.width, image.height, 0, 0};
    row_ink.assign(image.height, 0);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if (!picture.ink(x, y)) continue;
            ++row_ink[y];
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
        }
        if (row_ink[y] == 0) continue;
        box.top = std::min(box.top, y);
        box.bottom = y + 1;
    }
    return box.right > box.left;
}

// The height of the picture's lines of text: rows of ink between rows without, the median of
// those at least a third as tall as the tallest, so that a line of dots does not count.
double text_line_height(const std::vector<std::uint32_t>& row_ink, const ink_box& box) {
    std::vector<std::uint32_t> bands;
    std::uint32_t run = 0;
    for (std::uint32_t y = box.top; y <= box.bottom; ++y) {
        if (y < box.bottom && row_ink[y] > 0) {
            ++run;
        } else if (run > 0) {
            bands.push_back(run);
            run = 0;
        }
    }
    const std::uint32_t tallest = *std::max_element(bands.begin(), bands.end());
    std::erase_if(bands, [&](std::uint32_t band) { return band * 3 < tallest; });
    std::sort(bands.begin(), bands.end());
    return bands[bands.size() / 2];
}

// Bilinear brightness at a point of the picture, within its edges.
int brightness_at(const brightness& picture, const ink_box& box, double x, double y) {
    x = std::clamp(x, double(box.left), double(box.right - 1));
    y = std::clamp(y, double(box.top), double(box.bottom - 1));
    const auto x0 = static_cast<std::uint32_t>(x);
    const auto y0 = static_cast<std::uint32_t>(y);
    const std::uint32_t x1 = std::min(x0 + 1, box.right - 1);
    const std::uint32_t y1 = std::min(y0 + 1, box.bottom - 1);
    const double fx = x - x0;
    const double fy = y - y0;
    const double top = picture.at(x0, y0) * (1 - fx) + picture.at(x1, y0) * fx;
    const double bottom = picture.at(x0, y1) * (1 - fx) + picture.at(x1, y1) * fx;
    return static_cast<int>(top * (1 - fy) + bottom * fy + 0.5);
}

}  // namespace

reading_page page_for_reading(const subtitle_image& image) {
    // A picture whose pixels do not fill its size has nothing to read.
    const std::size_t pixel_count = std::size_t{image.width} * image.height;
    if (image.luma.size() != pixel_count || image.alpha.size() != pixel_count) return {};
    const brightness picture(image);
    ink_box box{};
    std::vector<std::uint32_t> row_ink;
    if (!find_ink(picture, image, box, row_ink)) return {};

    const double box_width = box.right - box.left;
    const double box_height = box.bottom - box.top;
    const double scale = std::min({line_height / text_line_height(row_ink, box), largest_scale,
                                   largest_side / box_width, largest_side / box_height});
    const auto ink_width = static_cast<std::uint32_t>(std::ceil(box_width * scale));
    const auto ink_height = static_cast<std::uint32_t>(std::ceil(box_height * scale));

    reading_page page;
    page.width = ink_width + 2 * margin;
    page.height = ink_height + 2 * margin;
    page.pixels.assign(std::size_t{page.width} * page.height, 255);
    for (std::uint32_t y = 0; y < ink_height; ++y) {
        // The centre of the page's pixel, in the picture's pixels.
        const double source_y = box.top + (y + 0.5) / scale - 0.5;
        std::uint8_t* row = &page.pixels[std::size_t{y + margin} * page.width + margin];
        for (std::uint32_t x = 0; x < ink_width; ++x) {
            const double source_x = box.left + (x + 0.5) / scale - 0.5;
            if (brightness_at(picture, box, source_x, source_y) >= picture.threshold()) row[x] = 0;
        }
    }
    return page;
}

}  // namespace cuesift
