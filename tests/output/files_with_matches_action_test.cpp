#include "output/files_with_matches_action.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/capture_output.hpp"

namespace cuesift {
namespace {

const subtitle_track listed_track{3, "S_TEXT/UTF8", "", std::nullopt, std::nullopt};

// Each file with a match gets its path once, whatever name the run shows for it, and asks for its
// search to end; a file without one gets nothing, and the next file starts afresh.
TEST(files_with_matches_action, writes_each_matching_path_once) {
    struct {
        bool colors;
        std::string written;
    } const cases[] = {
        {false, "dir/a.mkv\nc.mkv\n"},
        {true, "\x1b[35mdir/a.mkv\x1b[0m\n\x1b[35mc.mkv\x1b[0m\n"},
    };
    for (const auto& c : cases) {
        files_with_matches_action action(c.colors, false);
        EXPECT_FALSE(action.needs_time());
        const std::string written = testing::capture_output([&] {
            const searched_file a{"dir/a.mkv", "a.mkv"}, b{"b.mkv", "b.mkv"}, c{"c.mkv", std::nullopt};
            action.begin_file(a);
            EXPECT_FALSE(action.file_done());
            action.match(subtitle_event{&listed_track, 0, "x", {0, 1}});
            EXPECT_TRUE(action.file_done());
            action.match(subtitle_event{&listed_track, 0, "x", {0, 1}});
            action.end_file(a, file_outcome{});
            action.begin_file(b);
            action.end_file(b, file_outcome{});
            action.begin_file(c);
            EXPECT_FALSE(action.file_done());
            action.match(subtitle_event{&listed_track, 0, "x", {0, 1}});
            action.end_file(c, file_outcome{std::nullopt, "damaged later"});
        });
        EXPECT_EQ(written, c.written);
    }
}

// For a terminal, a path shows its control bytes rather than sends them; into a pipe or a file it
// is written as it is.
TEST(files_with_matches_action, shows_control_bytes_of_a_path_for_a_terminal) {
    for (const bool visible : {false, true}) {
        files_with_matches_action action(true, visible);
        const searched_file file{"d/\x1b]0;x\x07\n.mkv", std::nullopt};
        const std::string written = testing::capture_output([&] {
            action.begin_file(file);
            action.match(subtitle_event{&listed_track, 0, "x", {0, 1}});
            action.end_file(file, file_outcome{});
        });
        EXPECT_EQ(written, visible ? "\x1b[35md/^[]0;x^G^J.mkv\x1b[0m\n"
                                   : "\x1b[35md/\x1b]0;x\x07\n.mkv\x1b[0m\n");
    }
}

}  // namespace
}  // namespace cuesift
