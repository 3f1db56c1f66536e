/*
 * Runs colors_wanted over a table that pairs a color mode with the kind of output and a no_color
 * value, naming the row that fails. In these rows always and never win over the other two inputs,
 * which matter only under automatic.
 */
#include "output/color_choice.hpp"

#include <gtest/gtest.h>

namespace cuesift {
namespace {

TEST(colors_wanted, follows_the_mode_the_terminal_and_no_color) {
    struct {
        const char* name;
        color_mode mode;
        bool terminal;
        // Null means no value was given. The text is not interpreted: "false" turns colors off
        // just as "1" does.
        const char* no_color;
        bool wanted;
    } const cases[] = {
        {"auto_on_a_terminal", color_mode::automatic, true, nullptr, true},
        {"auto_into_a_pipe", color_mode::automatic, false, nullptr, false},
        {"auto_with_no_color", color_mode::automatic, true, "1", false},
        {"auto_with_no_color_of_any_value", color_mode::automatic, true, "false", false},
        {"auto_with_no_color_empty", color_mode::automatic, true, "", true},
        {"always_into_a_pipe", color_mode::always, false, nullptr, true},
        {"always_beats_no_color", color_mode::always, false, "1", true},
        {"never_on_a_terminal", color_mode::never, true, nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colors_wanted(c.mode, c.terminal, c.no_color), c.wanted) << c.name;
    }
}

}  // namespace
}  // namespace cuesift
