#include "source/held_subtitles.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cuesift {
namespace {

using std::chrono::seconds;

// Reads a picture as its width, taking texts back only when asked, as a reading does.
class width_reading final : public image_text_reading {
public:
    void submit(subtitle_image image) override { widths_.push_back(image.width); }
    std::size_t in_hand() const override { return widths_.size(); }
    // Two waiting widths already count as full, fewer than the four pictures the order test gives
    // one track, so that test also meets a reading that reports itself full.
    bool full() const override { return widths_.size() >= 2; }
    // Gives the oldest width first, so texts come back in the order of submission. Something must
    // be in hand, since front on an empty deque is undefined.
    std::string take() override {
        const std::string text = "picture " + std::to_string(widths_.front());
        widths_.pop_front();
        return text;
    }
    void walked(double) override {}
    const std::string& settings() const override { return settings_; }

private:
    std::deque<std::uint32_t> widths_;
    std::string settings_ = "width reading";
};

// A picture lasts one second from its start, and its width is the mark by which a test knows it
// again.
image_subtitle picture(std::uint32_t width, int start) {
    image_subtitle subtitle;
    subtitle.start = seconds(start);
    subtitle.end = seconds(start + 1);
    subtitle.image.width = width;
    return subtitle;
}

subtitle_track track_numbered(std::uint64_t number) {
    subtitle_track track;
    track.number = number;
    return track;
}

struct given {
    std::uint64_t track;
    std::string text;
    seconds start;
};

// Keeps the track's number and a copy of the text, because the same source_subtitle is filled
// again by the following call of next.
std::vector<given> everything(held_subtitles& held) {
    std::vector<given> all;
    source_subtitle subtitle;
    while (held.next(subtitle)) {
        all.push_back({subtitle.track->number, std::string(subtitle.text),
                       std::chrono::duration_cast<seconds>(held.times().start)});
    }
    return all;
}

TEST(held_subtitles, texts_in_file_order_and_pictures_by_start_time) {
    // The tracks are declared before held and so outlive it; a subtitle given back points to its
    // track.
    const subtitle_track text_track = track_numbered(1);
    const subtitle_track first_images = track_numbered(2);
    const subtitle_track second_images = track_numbered(3);
    held_subtitles held;
    const std::size_t first = held.add_image_track(first_images, std::make_unique<width_reading>());
    const std::size_t second = held.add_image_track(second_images, std::make_unique<width_reading>());
    // Text times out of order stay in file order: a picture goes before the first text that
    // starts after it.
    const int text_starts[] = {1, 3, 8, 5};
    for (const int start : text_starts) {
        held.add_text(text_track, 0, "text " + std::to_string(start), {seconds(start), seconds(start + 1)},
                      nullptr);
    }
    // A width holds the track and the start: 104 is the first image track at second 4, and 209 is
    // the second one at second 9.
    for (const int start : {2, 4, 6, 7}) held.add_image(first, picture(100 + start, start));
    for (const int start : {0, 9}) held.add_image(second, picture(200 + start, start));
    held.finish();

    const std::vector<given> all = everything(held);
    // Text 8 lets out pictures 104, 106 and 107, which start before it. Text 5 then follows with
    // no earlier picture left, and 209 waits until the texts are done.
    const std::vector<std::string> expected = {
        "picture 200", "text 1", "picture 102", "text 3", "picture 104", "picture 106",
        "picture 107", "text 8", "text 5", "picture 209"};
    // Stops the test on a wrong count, since the loop indexes expected by the size of what was
    // given.
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].text, expected[i]) << i;
        const char kind = expected[i][0];
        const std::string number = expected[i].substr(expected[i].find(' ') + 1);
        if (kind == 't') {
            EXPECT_EQ(all[i].track, 1u);
            EXPECT_EQ(all[i].start.count(), std::stoi(number));
        } else {
            // Undoes the width: 209 / 100 + 1 is track 3, and 209 % 100 is second 9.
            EXPECT_EQ(all[i].track, std::stoi(number) / 100 + 1);
            EXPECT_EQ(all[i].start.count(), std::stoi(number) % 100);
        }
    }
    EXPECT_EQ(held.settings(), "track 2: width reading; track 3: width reading");
}

TEST(held_subtitles, a_time_that_failed_fails_when_asked) {
    const subtitle_track text_track = track_numbered(1);
    held_subtitles held;
    // The times are empty and the exception stands in their place, so adding the text does not
    // throw.
    held.add_text(text_track, 2, "broken", {}, std::make_exception_ptr(std::runtime_error("bad time")));
    held.finish();
    EXPECT_FALSE(held.has_image_tracks());
    source_subtitle subtitle;
    ASSERT_TRUE(held.next(subtitle));
    EXPECT_EQ(subtitle.text, "broken");
    EXPECT_EQ(subtitle.lace_index, 2);
    // The text and lace index were readable before this; the stored error comes out just when the
    // time is asked for, and the following next still ends normally.
    EXPECT_THROW(held.times(), std::runtime_error);
    EXPECT_FALSE(held.next(subtitle));
}

TEST(held_subtitles, damaged_pictures_are_told_after_the_source_s_own_warning) {
    struct case_ {
        std::optional<std::string> warning;
        std::uint64_t damaged;
        std::optional<std::string> told;
    };
    // A count of zero leaves the warning as it was, even when there is none. Otherwise the count
    // is told alone or after "; ", with "parts" also for a count of 1.
    const case_ cases[] = {
        {std::nullopt, 0, std::nullopt},
        {"skipped 4 unreadable bytes", 0, "skipped 4 unreadable bytes"},
        {std::nullopt, 2, "passed over 2 damaged parts of image subtitles"},
        {"skipped 4 unreadable bytes", 1,
         "skipped 4 unreadable bytes; passed over 1 damaged parts of image subtitles"},
    };
    for (const case_& c : cases) {
        EXPECT_EQ(with_damaged_pictures(c.warning, c.damaged), c.told) << c.damaged;
    }
}

}  // namespace
}  // namespace cuesift
