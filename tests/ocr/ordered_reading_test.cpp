#include "ocr/ordered_reading.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace cuesift {
namespace {

// Tells a picture by its width, taking longer for some than others so that threads finish out
// of order.
class width_reader final : public picture_reader {
public:
    std::string read(const subtitle_image& image) override {
        if (image.width == 0) throw std::runtime_error("unreadable");
        std::this_thread::sleep_for(std::chrono::microseconds((image.width * 7919) % 5 * 300));
        return std::to_string(image.width);
    }
};

ordered_reading::reader_maker width_readers() {
    return [] { return std::make_unique<width_reader>(); };
}

subtitle_image picture_of_width(std::uint32_t width) {
    subtitle_image image;
    image.width = width;
    return image;
}

TEST(ordered_reading_test, texts_come_back_in_the_order_given) {
    ordered_reading reading(width_readers(), 4, "settings");
    std::vector<std::string> texts;
    // As a source feeds it: keep it full, take the earliest.
    for (std::uint32_t width = 1; width <= 60; ++width) {
        if (reading.full()) texts.push_back(reading.take());
        reading.submit(picture_of_width(width));
    }
    while (reading.in_hand() > 0) texts.push_back(reading.take());

    ASSERT_EQ(texts.size(), 60u);
    for (std::uint32_t width = 1; width <= 60; ++width) EXPECT_EQ(texts[width - 1], std::to_string(width));
    EXPECT_EQ(reading.settings(), "settings");
}

TEST(ordered_reading_test, a_failed_reading_is_thrown_to_the_taker) {
    ordered_reading reading(width_readers(), 2, "");
    reading.submit(picture_of_width(3));
    reading.submit(picture_of_width(0));
    EXPECT_THROW(
        {
            reading.take();
            reading.take();
        },
        std::runtime_error);
}

TEST(ordered_reading_test, ends_with_pictures_in_hand) {
    // A search that stops early (-m, -l) ends the reading with pictures given and not taken.
    ordered_reading reading(width_readers(), 2, "");
    for (std::uint32_t width = 1; width <= 10; ++width) reading.submit(picture_of_width(width));
    EXPECT_EQ(reading.in_hand(), 10u);
    EXPECT_EQ(reading.take(), "1");
}

}  // namespace
}  // namespace cuesift
