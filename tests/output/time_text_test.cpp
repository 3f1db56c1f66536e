/*
 * Checks the text form of times, hours:minutes:seconds.milliseconds with a leading minus where
 * needed. A table covers padding, long hours and the extremes through time_text; the other tests
 * cover appending to an existing string and the cut from nanoseconds to milliseconds that comes
 * before formatting.
 */
#include "output/time_text.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

namespace cuesift {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct time_case {
    const char* name;
    std::int64_t milliseconds;
    const char* text;
};

// Two digits are the least width for hours, not the most: 360,000,000 ms gives "100". The most
// negative count has no positive counterpart in 64 bits, so code that merely flips the sign would
// overflow on it.
const time_case time_cases[] = {
    {"zero", 0, "00:00:00.000"},
    {"minutes_seconds_and_milliseconds", 83'456, "00:01:23.456"},
    {"every_field_padded", 3'723'004, "01:02:03.004"},
    {"hours_do_not_wrap_at_a_day", 90'000'000, "25:00:00.000"},
    {"three_digit_hours", 360'000'000, "100:00:00.000"},
    {"negative_time", -1'500, "-00:00:01.500"},
    {"last_millisecond_of_an_hour", 3'599'999, "00:59:59.999"},
    {"most_negative_count", std::numeric_limits<std::int64_t>::min(),
     "-2562047788015:12:55.808"},
};

TEST(time_text, formats_every_field) {
    for (const time_case& c : time_cases) {
        EXPECT_EQ(time_text(milliseconds(c.milliseconds)), c.text) << c.name;
    }
}

TEST(time_text, appends_to_what_is_already_there) {
    std::string line = "x:";
    append_time_text(line, milliseconds(83'456));
    EXPECT_EQ(line, "x:00:01:23.456");
}

// The printed time comes from nanoseconds truncated toward zero, never rounded.
TEST(time_text, nanoseconds_truncate_toward_zero) {
    // duration_cast drops the fraction: -1,999,999 ns becomes -1 ms, where rounding down would
    // give -2.
    const auto text_of = [](std::int64_t ns) {
        return time_text(std::chrono::duration_cast<milliseconds>(nanoseconds(ns)));
    };
    EXPECT_EQ(text_of(1'999'999), "00:00:00.001");
    EXPECT_EQ(text_of(-1'999'999), "-00:00:00.001");
    EXPECT_EQ(text_of(999'999), "00:00:00.000");
    EXPECT_EQ(text_of(-999'999), "00:00:00.000");
    EXPECT_EQ(text_of(83'456'000'000), "00:01:23.456");
}

}  // namespace
}  // namespace cuesift
