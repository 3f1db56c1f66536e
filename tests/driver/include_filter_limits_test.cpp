/*
 * Checks the include filter and the plain wildcard matcher against fixed expectations, and through
 * them against each other. The first test gives the filter long names that are costly to backtrack
 * over and expects a definite answer for each. The second runs a table through wildcard_matches,
 * then repeats the case-sensitive rows with a nonempty wildcard through a filter built from the
 * same text, so a difference between the two shows up under the row's name.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/include_filter.hpp"

namespace cuesift {
namespace {

// Many stars before literals that a long name nearly holds make the engine backtrack until its
// limit; the filter still answers, and gives the same answer as the plain wildcard matching.
TEST(include_filter_limits, many_stars_on_a_long_name_still_answer) {
    // The 199 letters give the five starred a's a huge number of placements, and with no c in the
    // name every one of them fails, so no early success cuts the search short.
    const std::string long_name = std::string(199, 'a') + "b";
    const struct {
        const char* name;
        const char* value;
        std::string entry;
        // The answer is for the whole value: in the last row the first alternative fails for want
        // of a c, yet *b takes the name.
        bool included;
    } cases[] = {
        {"missing_c_excludes", "*a*a*a*a*a*c*b", long_name, false},
        {"present_c_includes", "*a*a*a*a*a*c*b", std::string(150, 'a') + "c" + std::string(48, 'a') + "b",
         true},
        {"stars_in_a_row", "**************************c*b", long_name, false},
        {"later_alternative_still_tried", "*a*a*a*a*a*c*b|*b", long_name, true},
    };
    for (const auto& c : cases) {
        const include_filter filter = make_include_filter(c.value);
        EXPECT_EQ(include_filter_matches(filter, "dir/" + c.entry), c.included) << c.name;
    }
}

TEST(include_filter_limits, wildcard_matching_without_the_engine) {
    // A star's first fit may have to be given up: for *ab*ab on aabxabab, letting the second star
    // take x leaves a trailing ab over, so it must take xab.
    const struct {
        const char* name;
        const char* wildcard;
        std::string file_name;
        bool matches;
        bool ignore_case = false;
    } cases[] = {
        {"star_matches_any_run", "*.mkv", "a.mkv", true},
        {"star_matches_nothing", "*.mkv", ".mkv", true},
        {"whole_name_only", "*.mkv", "a.mkv.part", false},
        {"case_sensitive", "*.mkv", "a.MKV", false},
        {"no_star_is_exact", "a?b", "a?b", true},
        {"question_mark_is_literal", "a?b", "axb", false},
        {"star_in_the_middle", "ep*x.mkv", "ep01x.mkv", true},
        {"star_takes_line_feed", "a*b", "a\nb", true},
        {"star_takes_carriage_return", "*", "a\rb", true},
        {"line_feed_after_the_name_is_not_matched", "*.mkv", "a.mkv\n", false},
        {"line_feed_matches_itself", "a\n*", "a\nb", true},
        {"empty_wildcard_matches_empty_name", "", "", true},
        {"empty_wildcard_only_empty", "", "a", false},
        {"backtracks_to_the_last_star", "*ab*ab", "aabxabab", true},
        {"ignore_case_folds_upper_name", "*.mkv", "EP01.MKV", true, true},
        {"ignore_case_folds_upper_wildcard", "*.MKS", "a.mks", true, true},
        {"ignore_case_folds_ascii_letters_only", "a@[", "a`{", false, true},
        {"ignore_case_leaves_other_bytes", "\xc3\xa9*", "\xc3\x89.mkv", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wildcard_matches(c.wildcard, c.file_name, c.ignore_case), c.matches) << c.name;
        if (c.ignore_case) continue;  // a given value is matched in its own letter case
        // An empty alternative adds nothing to a filter, while the plain matcher pairs an empty
        // wildcard with an empty name, so the two are not comparable here.
        if (!std::string(c.wildcard).empty()) {
            // The engine agrees wherever it answers.
            EXPECT_EQ(include_filter_matches(make_include_filter(c.wildcard), "d/" + c.file_name),
                      c.matches)
                << c.name;
        }
    }
}

}  // namespace
}  // namespace cuesift
