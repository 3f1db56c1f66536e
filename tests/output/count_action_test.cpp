#include "output/count_action.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "output/capture_output.hpp"
#include "matroska/frame.hpp"

namespace cuesift {
namespace {

// A frame that names no document: the count action must never ask it anything, since a frame
// whose time cannot be worked out is still counted.
const matroska::frame detached_frame(nullptr, matroska::element{}, matroska::byte_span{},
                                     matroska::block_header{}, 0);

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

TEST(count_action, writes_its_total_when_released) {
    for (const count_case& c : count_cases) {
        const std::string written = testing::capture_output([&] {
            auto action = std::make_shared<count_action>();
            for (int i = 0; i < c.matches; ++i) {
                action->apply("text", detached_frame, match_span{0, 4});
            }
            EXPECT_EQ(action->count(), static_cast<std::uint64_t>(c.matches)) << c.name;
        });
        EXPECT_EQ(written, c.line) << c.name;
    }
}

TEST(count_action, writes_nothing_before_release) {
    auto action = std::make_shared<count_action>();
    const std::string before =
        testing::capture_output([&] { action->apply("", detached_frame, {}); });
    EXPECT_EQ(before, "");
    const std::string after = testing::capture_output([&] { action.reset(); });
    EXPECT_EQ(after, "Found 1 matches.\n");
}

}  // namespace
}  // namespace cuesift
