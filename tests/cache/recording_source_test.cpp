// The record of a source's subtitles: given on unchanged, and whole only when the source was read
// to its end with every time and without damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cache/kept_subtitles.hpp"
#include "cache/recording_source.hpp"

namespace cuesift {
namespace {

using std::chrono::nanoseconds;

// The test compares this object's address, so the recorder has to pass the source's own track
// pointer on.
const subtitle_track track{2, "S_TEXT/UTF8", "", "eng", std::nullopt};

// Gives "one", "two", "three" at 1, 2, 3 s; the subtitle `times_fail_at` has no time, and
// damage is told from `damaged_at` on.
class scripted_source final : public subtitle_source {
public:
    scripted_source(int times_fail_at, int damaged_at) : times_fail_at_(times_fail_at), damaged_at_(damaged_at) {}
    // Because the count goes up as a text is handed out, given_ is the 1-based number of the
    // latest subtitle, which times() and damage() go by. At the end it stays at 3.
    bool next(source_subtitle& out) override {
        if (given_ == 3) return false;
        out = {&track, 0, texts_[given_++]};
        return true;
    }
    subtitle_times times() override {
        if (given_ == times_fail_at_) throw std::runtime_error("no time for this one");
        return {nanoseconds(given_ * 1'000'000'000LL), std::nullopt};
    }
    // With damaged_at 2 the damage shows once "two" has been given; 4 is out of reach, as given_
    // stops at 3.
    std::optional<std::string> damage() const override {
        if (given_ >= damaged_at_) return "skipped 4 unreadable bytes at offset 99";
        return std::nullopt;
    }

private:
    const char* texts_[3] = {"one", "two", "three"};
    int given_ = 0;
    int times_fail_at_;
    int damaged_at_;
};

// The defaults describe a read that is kept whole, so each case names only what it changes.
struct record_case {
    const char* name;
    int times_fail_at = 0;  // 1 to 3: that subtitle; 0: none
    int damaged_at = 4;     // past the last: never
    // Three subtitles and the call that returns false. With 3, every subtitle is given but the end
    // is never seen, so the record is not whole.
    int read = 4;           // subtitles asked for, the end included
    // The three texts come to just 11 bytes, so in the case with a limit of 30 it is the data kept
    // around them that goes past it.
    std::size_t most_bytes = 1000;
    bool whole = true;
};

const record_case record_cases[] = {
    {.name = "read_to_its_end"},
    {.name = "stopped_before_its_end", .read = 3, .whole = false},
    {.name = "damage_found", .damaged_at = 2, .whole = false},
    {.name = "a_time_that_cannot_be_worked_out", .times_fail_at = 2, .whole = false},
    {.name = "larger_than_the_cache_takes", .most_bytes = 30, .whole = false},
};

class recording : public ::testing::TestWithParam<record_case> {};

TEST_P(recording, gives_the_subtitles_on_and_keeps_only_a_whole_read) {
    const record_case& c = GetParam();
    recording_source source(std::make_unique<scripted_source>(c.times_fail_at, c.damaged_at),
                            c.most_bytes);
    source_subtitle subtitle;
    std::vector<std::string> texts;
    for (int i = 1; i <= c.read; ++i) {
        if (!source.next(subtitle)) break;
        texts.emplace_back(subtitle.text);
        EXPECT_EQ(subtitle.track, &track);
        if (i == c.times_fail_at) {
            // The inner catch checks the message and rethrows, so that EXPECT_THROW can still
            // check the type. The recorder must let the source's own error through.
            EXPECT_THROW(
                {
                    try {
                        source.times();
                    } catch (const std::runtime_error& error) {
                        EXPECT_STREQ(error.what(), "no time for this one");
                        throw;
                    }
                },
                std::runtime_error);
        } else {
            EXPECT_EQ(source.times().start, nanoseconds(i * 1'000'000'000LL));
        }
    }
    std::vector<std::string> given = {"one", "two", "three"};
    // Reads of 3 and of 4 both expect all three texts: damage, a failed time or a full record must
    // not hold back a subtitle.
    given.resize(std::min<std::size_t>(given.size(), static_cast<std::size_t>(c.read)));
    EXPECT_EQ(texts, given);
    const std::optional<std::string> record = source.whole_record();
    ASSERT_EQ(record.has_value(), c.whole);
    // The cases that keep nothing end here; the others have their record read back.
    if (!record) return;
    const std::optional<kept_subtitles> kept = read_kept_subtitles(*record);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->events.size(), 3u);
    EXPECT_EQ(kept->events[2].text, "three");
    EXPECT_EQ(kept->events[2].times.start, nanoseconds(3'000'000'000LL));
    EXPECT_EQ(kept->tracks.at(0).number, 2u);
}

INSTANTIATE_TEST_SUITE_P(cache, recording, ::testing::ValuesIn(record_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cuesift
