/*
 * Checks how a subtitle image becomes a black-on-white page for reading: fill that is bright and
 * opaque enough turns to ink, the rest to paper, and the result is cropped and scaled until a line
 * of text is 40 pixels tall. The tests paint rectangles on a picture, pass its image to
 * page_for_reading() and mostly measure the page with ink_of(). Several shapes are drawn 40 pixels
 * tall so that the scale is 1 and sizes compare exactly.
 */
#include "ocr/reading_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cuesift {
namespace {

// A transparent picture to paint rectangles of one colour on.
struct picture {
    subtitle_image image;

    picture(std::uint32_t width, std::uint32_t height) {
        image.width = width;
        image.height = height;
        // Unpainted pixels are white but fully transparent, so only their alpha keeps them from
        // being taken for fill.
        image.luma.assign(std::size_t{width} * height, 255);
        image.alpha.assign(std::size_t{width} * height, 0);
    }

    // Overwrites luma and alpha without blending, so what is painted last shows. The rectangle
    // must lie inside the image, as no bounds are checked.
    picture& paint(std::uint32_t left, std::uint32_t top, std::uint32_t width,
                   std::uint32_t height, std::uint8_t luma, std::uint8_t alpha) {
        for (std::uint32_t y = top; y < top + height; ++y) {
            for (std::uint32_t x = left; x < left + width; ++x) {
                image.luma[std::size_t{y} * image.width + x] = luma;
                image.alpha[std::size_t{y} * image.width + x] = alpha;
            }
        }
        return *this;
    }

    // White fill in a black outline, as subtitles are drawn.
    picture& letter(std::uint32_t left, std::uint32_t top, std::uint32_t width,
                    std::uint32_t height) {
        // The outline reaches 3 pixels out on each side, so left and top must be at least 3 or the
        // unsigned subtraction wraps. It goes first because the fill then overwrites its middle.
        paint(left - 3, top - 3, width + 6, height + 6, 0, 255);
        return paint(left, top, width, height, 255, 255);
    }
};

// The page's ink (its black pixels) boxed: where it starts and how large it is.
struct page_ink {
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
    std::size_t count = 0;
};

page_ink ink_of(const reading_page& page) {
    // The box starts inside out, so the first ink pixel sets all four edges. Right and bottom lie
    // one past the last ink pixel.
    std::uint32_t left = page.width, top = page.height, right = 0, bottom = 0;
    page_ink ink;
    for (std::uint32_t y = 0; y < page.height; ++y) {
        for (std::uint32_t x = 0; x < page.width; ++x) {
            const std::uint8_t pixel = page.pixels[std::size_t{y} * page.width + x];
            EXPECT_TRUE(pixel == 0 || pixel == 255) << "one ink, one paper";
            if (pixel != 0) continue;
            ++ink.count;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    // A page without ink keeps its zeros; from the starting edges, right - left would wrap below
    // zero.
    if (ink.count > 0) ink = {left, top, right - left, bottom - top, ink.count};
    return ink;
}

TEST(reading_page_test, the_fill_is_ink_cropped_with_a_margin_of_paper) {
    // One line of three letters 40 pixels tall: already the height pages are scaled to.
    picture drawn(400, 200);
    drawn.letter(100, 120, 20, 40).letter(130, 120, 20, 40).letter(160, 120, 20, 40);
    const reading_page page = page_for_reading(drawn.image);
    // Fatal on failure, because ink_of() indexes the pixels by width and height and would read
    // past a shorter buffer.
    ASSERT_EQ(page.pixels.size(), std::size_t{page.width} * page.height);

    const page_ink ink = ink_of(page);
    EXPECT_EQ(ink.left, ink.top) << "the same margin on every side";
    EXPECT_GT(ink.left, 0u);
    EXPECT_EQ(page.width, ink.width + 2 * ink.left);
    EXPECT_EQ(page.height, ink.height + 2 * ink.top);
    // The outline (and the gaps it fills) is paper: three letters of 20x40, not one block.
    EXPECT_EQ(ink.width, 80u);
    EXPECT_EQ(ink.height, 40u);
    // 2400 pixels, against 3200 if the gaps between the letters were ink too; the box alone could
    // not tell the two apart.
    EXPECT_EQ(ink.count, 3u * 20 * 40);
}

struct scale_case {
    const char* name;
    std::uint32_t line_height;  // drawn
    std::uint32_t lines;
};

// The factors are 4, 1/2 and 2. Two lines of 20 with their spacing span 50 pixels, and scaling by
// that whole height would give 0.8 instead of 2.
const scale_case scale_cases[] = {
    {"small_text_grows", 10, 1},
    {"large_text_shrinks", 80, 1},
    {"two_lines_scale_by_one", 20, 2},
};

class reading_page_scale_test : public testing::TestWithParam<scale_case> {};

TEST_P(reading_page_scale_test, lines_come_out_forty_pixels_tall) {
    const scale_case& drawn_case = GetParam();
    picture drawn(600, 400);
    for (std::uint32_t line = 0; line < drawn_case.lines; ++line) {
        // Lines start one and a half heights apart: 20-pixel lines have their tops at 20 and 50,
        // which leaves 4 clear rows between their outlines.
        const std::uint32_t top = 20 + line * drawn_case.line_height * 3 / 2;
        drawn.letter(50, top, 100, drawn_case.line_height);
        // A dot of punctuation does not count as a line's height.
        drawn.letter(200, top + drawn_case.line_height / 2, 4, 4);
    }
    const page_ink ink = ink_of(page_for_reading(drawn.image));
    const double scale = 40.0 / drawn_case.line_height;
    // From the first line's top to the last one's bottom: 20 * (1 + 1.5) = 50, or 100 once
    // doubled. The width of 154 below runs from the letter's left at 50 to the dot's end at 204.
    const double drawn_height = drawn_case.line_height * (1 + 1.5 * (drawn_case.lines - 1));
    EXPECT_NEAR(ink.height, drawn_height * scale, 2.0);
    EXPECT_NEAR(ink.width, 154 * scale, 2.0);
}

INSTANTIATE_TEST_SUITE_P(scales, reading_page_scale_test, testing::ValuesIn(scale_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct no_ink_case {
    const char* name;
    std::uint8_t luma;
    std::uint8_t alpha;
};

// The last case is an outline with no fill. White at alpha 30 is too faint for ink, while
// faded_text_keeps_its_fill expects ink at 128, so the cutoff lies between.
const no_ink_case no_ink_cases[] = {
    {"transparent", 255, 0},
    {"nearly_transparent", 255, 30},
    {"black", 0, 255},
};

class reading_page_no_ink_test : public testing::TestWithParam<no_ink_case> {};

TEST_P(reading_page_no_ink_test, gives_an_empty_page) {
    picture drawn(50, 30);
    drawn.paint(10, 10, 20, 10, GetParam().luma, GetParam().alpha);
    const reading_page page = page_for_reading(drawn.image);
    EXPECT_TRUE(page.pixels.empty());
    EXPECT_EQ(page.width, 0u);
}

INSTANTIATE_TEST_SUITE_P(pictures, reading_page_no_ink_test, testing::ValuesIn(no_ink_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(reading_page_test, faded_text_keeps_its_fill) {
    // A palette of half the opacity, as fades in and out are drawn.
    picture drawn(100, 60);
    drawn.paint(5, 5, 90, 50, 0, 128).paint(10, 10, 40, 40, 255, 128).paint(50, 10, 40, 40, 60, 128);
    const page_ink ink = ink_of(page_for_reading(drawn.image));
    // The grey of 60 beside the white must be paper; as ink it would make this 80.
    EXPECT_EQ(ink.width, 40u);
    EXPECT_EQ(ink.height, 40u);
}

TEST(reading_page_test, anti_aliasing_goes_to_the_nearer_side) {
    // Bright grey is the fill's edge, dark grey the outline's.
    picture drawn(100, 60);
    drawn.paint(10, 10, 40, 40, 200, 255).paint(50, 10, 40, 40, 60, 255);
    const page_ink ink = ink_of(page_for_reading(drawn.image));
    EXPECT_EQ(ink.width, 40u);
    EXPECT_EQ(ink.height, 40u);
}

TEST(reading_page_test, a_picture_short_of_pixels_gives_an_empty_page) {
    picture drawn(50, 30);
    drawn.paint(10, 10, 20, 10, 255, 255);
    // Alpha keeps 10 of the 1500 bytes that 50x30 needs while luma stays whole, so a check of
    // luma's length alone would not catch it.
    drawn.image.alpha.resize(10);
    EXPECT_TRUE(page_for_reading(drawn.image).pixels.empty());
}

}  // namespace
}  // namespace cuesift
