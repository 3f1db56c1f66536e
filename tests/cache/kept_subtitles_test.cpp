// The bytes the cache keeps of a file's subtitles: read back as written, and never believed when
// cut short or pointing at a track they do not hold.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cache/kept_subtitles.hpp"
#include "cache/replay_source.hpp"

namespace cuesift {
namespace {

using std::chrono::nanoseconds;

const subtitle_track full_track{3, "S_TEXT/UTF8", "English SRT", "eng", "en-US"};
const subtitle_track bare_track{7, "S_TEXT/ASS", "", std::nullopt, std::nullopt};

struct written_subtitle {
    const subtitle_track* track;
    std::uint8_t lace_index;
    std::string text;
    subtitle_times times;
};

// Chosen for values a format could blur: tracks that alternate, a negative start, an absent end
// beside an end of zero, an empty text and the extremes of the 64-bit range. The last text needs
// its explicit length of 12, since a plain literal would end at the nul.
const std::vector<written_subtitle> written = {
    {&full_track, 0, "Hello there!", {nanoseconds(500'000'000), nanoseconds(1'500'000'000)}},
    {&bare_track, 2, "{\\an8}Signs", {nanoseconds(-40), std::nullopt}},
    {&full_track, 1, "", {nanoseconds(0), nanoseconds(0)}},
    {&bare_track, 0, std::string("nul \0 inside", 12), {nanoseconds(INT64_MAX), nanoseconds(INT64_MIN)}},
};

std::string bytes_of(const std::vector<written_subtitle>& subtitles) {
    kept_subtitles_writer writer;
    for (const written_subtitle& s : subtitles) writer.add({s.track, s.lace_index, s.text}, s.times);
    return writer.bytes();
}

// Compares contents, not addresses: a replay has only the bytes to build its tracks from.
bool same_track(const subtitle_track& a, const subtitle_track& b) {
    return a.number == b.number && a.codec_id == b.codec_id && a.name == b.name &&
           a.language == b.language && a.language_bcp47 == b.language_bcp47;
}

TEST(kept_subtitles, replay_gives_every_subtitle_as_written) {
    const std::unique_ptr<subtitle_source> replay = replay_source(bytes_of(written));
    ASSERT_NE(replay, nullptr);
    source_subtitle subtitle;
    for (const written_subtitle& expected : written) {
        ASSERT_TRUE(replay->next(subtitle));
        EXPECT_TRUE(same_track(*subtitle.track, *expected.track)) << expected.text;
        EXPECT_EQ(subtitle.lace_index, expected.lace_index);
        EXPECT_EQ(subtitle.text, expected.text);
        // Asked after next(), for the subtitle just given.
        const subtitle_times times = replay->times();
        EXPECT_EQ(times.start, expected.times.start);
        EXPECT_EQ(times.end, expected.times.end);
    }
    EXPECT_FALSE(replay->next(subtitle));
    EXPECT_EQ(replay->damage(), std::nullopt);
}

// No subtitles is still a valid record: the replay exists and ends at its first next().
TEST(kept_subtitles, a_file_without_subtitles_is_kept_too) {
    const std::unique_ptr<subtitle_source> replay = replay_source(bytes_of({}));
    ASSERT_NE(replay, nullptr);
    source_subtitle subtitle;
    EXPECT_FALSE(replay->next(subtitle));
}

// Tries every proper prefix, from no bytes at all to one byte short, so a cut inside the last text
// counts as well.
TEST(kept_subtitles, bytes_cut_anywhere_are_refused) {
    const std::string bytes = bytes_of(written);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_EQ(read_kept_subtitles(std::string_view(bytes).substr(0, length)), std::nullopt)
            << "cut to " << length << " of " << bytes.size() << " bytes";
    }
}

TEST(kept_subtitles, an_event_of_a_track_not_kept_is_refused) {
    std::string bytes = bytes_of({written[0]});
    // The event's track slot follows the one track: point it past the table.
    const std::size_t event = bytes.size() - (4 + 1 + 8 + 1 + 8 + 4 + written[0].text.size());
    // The fixed fields take 26 bytes and "Hello there!" 12, so the event starts 38 bytes before
    // the end. With one track kept, slot 0 is the only valid one and 1 is the first past the
    // table.
    bytes[event] = 1;
    EXPECT_EQ(read_kept_subtitles(bytes), std::nullopt);
    // With the slot put back the same bytes are accepted, which shows that the slot alone caused
    // the refusal.
    bytes[event] = 0;
    EXPECT_NE(read_kept_subtitles(bytes), std::nullopt);
}

}  // namespace
}  // namespace cuesift
