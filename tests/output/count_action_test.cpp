/*
 * Checks that counting matches yields a single total line per file, written by end_file and not
 * earlier. Each test drives the action in the order a search does, begin_file, match for every
 * hit, then end_file, and compares the captured standard output with the exact line.
 */
#include "output/count_action.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/capture_output.hpp"

namespace cuesift {
namespace {

struct count_case {
    const char* name;
    int matches;
    const char* line;
};

const count_case count_cases[] = {
    {"nothing_matched", 0, "Found 0 matches.\n"},
    {"wording_stays_plural_for_one", 1, "Found 1 matches.\n"},
    {"plain_decimal", 12, "Found 12 matches.\n"},
    {"no_digit_grouping", 12345, "Found 12345 matches.\n"},
};

const subtitle_track track{3, "S_TEXT/UTF8", "", std::nullopt, std::nullopt};
const searched_file file{"a.mkv", std::nullopt};

TEST(count_action, writes_its_total_when_the_file_ends) {
    // One action serves all rows, so begin_file has to reset the count: without that, the row with
    // 12 matches would report 13, the 1 before it included.
    count_action action;
    for (const count_case& c : count_cases) {
        const std::string written = testing::capture_output([&] {
            action.begin_file(file);
            for (int i = 0; i < c.matches; ++i) action.match(subtitle_event{&track, 0, "text", {0, 4}});
            EXPECT_EQ(action.count(), static_cast<std::uint64_t>(c.matches)) << c.name;
            action.end_file(file, file_outcome{});
        });
        EXPECT_EQ(written, c.line) << c.name;
    }
}

TEST(count_action, writes_nothing_before_the_file_ends_and_counts_a_failed_file) {
    count_action action;
    // The file stays open across both captures, so the match made in the first must still be
    // counted when end_file runs in the second.
    action.begin_file(file);
    const std::string before = testing::capture_output([&] { action.match(subtitle_event{&track, 0, "x", {0, 1}, {}}); });
    EXPECT_EQ(before, "");
    EXPECT_FALSE(action.needs_time());  // a file whose times cannot be read is still counted
    const std::string after = testing::capture_output(
        [&] { action.end_file(file, file_outcome{std::nullopt, "Unable to locate cluster timestamp"}); });
    EXPECT_EQ(after, "Found 1 matches.\n");
}

}  // namespace
}  // namespace cuesift
