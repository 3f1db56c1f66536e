/*
 * Pins down which file names an include filter takes, both for a value given by the user and for
 * the built-in defaults. Each test builds a filter once, with make_include_filter or
 * make_default_include_filter, and then asks include_filter_matches about many paths. The choice
 * of builder decides letter case: a given value is compared exactly, while the defaults ignore the
 * case of ASCII letters. Names that must be refused are listed beside those that must be taken, so
 * a filter that is too generous fails as well.
 */
#include "driver/include_filter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/platform.hpp"
#include "support/platform.hpp"

namespace cuesift {
namespace {

// One value with the names it must take and those it must refuse; a list left empty checks nothing
// on that side.
struct filter_case {
    const char* name;
    std::string value;
    std::vector<std::string> included;
    std::vector<std::string> excluded;
};

// A star may stand for no characters, and everything else is literal: a?[b].(c)* takes a?[b].(c)
// itself, but refuses a?[b]x(c), where a dot read as "any character" would have let the x through.
const filter_case filter_cases[] = {
    {"given_value_keeps_letter_case", "*.mkv|*.webm",
     {"a.mkv", "b.webm", "x.y.mkv", ".mkv"},
     {"Movie.MKV", "clip.WebM", "a.mkv.part", "a.mka", "mkv", "amkv"}},
    {"default_text_given_keeps_letter_case", std::string(default_include),
     {"a.mkv", "b.mks", "c.webm"}, {"EP01.MKV", "b.MKS", "c.WebM"}},
    {"star_alone_takes_every_name", "*",
     {"a", "anything at all.txt", "\xc3\xa9t\xc3\xa9", "line\nbreak", "carriage\rreturn"},
     {}},
    {"star_takes_line_breaks_inside_a_name", "*.mkv",
     {"ep\n01.mkv", "\n.mkv", "a\r\n.mkv"}, {"a.mkv\n", "a.mkv\r"}},
    {"empty_value_takes_nothing", "", {}, {"a.mkv", "b.webm", "x"}},
    {"trailing_bar_adds_nothing", "*.mkv|", {"a.mkv"}, {"a.webm", "mkv."}},
    {"leading_and_double_bars_add_nothing", "|*.mkv||*.webm", {"a.mkv", "b.webm"}, {"a.txt"}},
    {"no_star_takes_the_exact_name_only", "Show.mkv", {"Show.mkv"},
     {"show.mkv", "Show.mkv2", "xShow.mkv", "ShowXmkv"}},
    {"wildcard_looking_bytes_match_themselves", "a?[b].(c)*", {"a?[b].(c)", "a?[b].(c)d"},
     {"ab[b].(c)", "a?b.(c)", "a?[b]x(c)"}},
    {"space_and_non_ascii_match_themselves", "caf\xc3\xa9 *", {"caf\xc3\xa9 1.mkv"},
     {"cafe 1.mkv", "CAF\xc3\x89 1.mkv", "caf\xc3\xa9_1.mkv"}},
    {"star_in_the_middle", "ep*x.mkv", {"epx.mkv", "ep01x.mkv"}, {"ep01.mkv"}},
};

TEST(include_filter, accepts_whole_names_only) {
    for (const filter_case& c : filter_cases) {
        const include_filter filter = make_include_filter(c.value);
        for (const std::string& name : c.included) {
            // The table holds UTF-8 bytes, so names go through path_of_text; building a path
            // straight from the string would use the code page on Windows and could change the
            // accented names.
            EXPECT_TRUE(include_filter_matches(filter, path_of_text(name))) << c.name << ": " << name;
        }
        for (const std::string& name : c.excluded) {
            EXPECT_FALSE(include_filter_matches(filter, path_of_text(name))) << c.name << ": " << name;
        }
    }
}

TEST(include_filter, backslash_matches_itself) {
    if (testing::on_windows) GTEST_SKIP() << "a backslash separates names on Windows";
    // The C++ literal is three characters, a, one backslash and b. If the backslash were taken as
    // an escape, the filter would accept ab instead, which the second check rules out.
    const include_filter filter = make_include_filter("a\\b");
    EXPECT_TRUE(include_filter_matches(filter, path_of_text("a\\b")));
    EXPECT_FALSE(include_filter_matches(filter, path_of_text("ab")));
    EXPECT_FALSE(include_filter_matches(filter, path_of_text("a\\\\b")));
}

// Without --include, Matroska's three extensions are taken in any ASCII letter case.
TEST(include_filter, default_ignores_ascii_letter_case) {
    EXPECT_EQ(default_include, "*.mkv|*.mks|*.webm");
    // Ignoring case comes from this builder, not from the text: the same text handed to
    // make_include_filter refuses EP01.MKV, as the table above shows.
    const include_filter filter = make_default_include_filter(false);
    for (const char* name : {"a.mkv", "EP01.MKV", "x.y.Mkv", ".mkv", "subs.mks", "Subs.MKS",
                             "b.webm", "clip.WebM", "C.WEBM"}) {
        EXPECT_TRUE(include_filter_matches(filter, path_of_text(name))) << name;
    }
    // Only ASCII letters fold: "\xc3\x89" is not "\xc3\xa9", and the byte after 'Z' ('[') is not
    // the one after 'z' ('{').
    for (const char* name : {"a.mkv.part", "a.MKV.part", "a.mka", "a.MKA", "mkv", "MKV", "a.mp4",
                             "a.mk", "a.mks\n", "a.webm\r", "\xc3\x89.mkv."}) {
        EXPECT_FALSE(include_filter_matches(filter, path_of_text(name))) << name;
    }
    // The digits and capitals in the folder and the stem play no part; only the mixed-case ending
    // has to fold.
    EXPECT_TRUE(include_filter_matches(filter, path_of_text("/videos/Season 1/EP02.MkS")));
}

// --all-formats adds the subtitle files cuesift reads, in any ASCII letter case too; the default
// leaves them out.
TEST(include_filter, all_formats_add_subtitle_files) {
    const include_filter all = make_default_include_filter(true);
    // Built beside the wider filter so that each added extension is checked twice: taken by one
    // and refused by the other, which proves that the flag makes the difference.
    const include_filter matroska_only = make_default_include_filter(false);
    for (const char* name : {"Show - S01E01.en.srt", "a.SRT", "b.ass", "Film.fr.forced.ASS", "c.ssa",
                             "clip.vtt", "CLIP.VTT", "film.mp4", "Film.MP4", "show.m4v", "clip.MOV"}) {
        EXPECT_TRUE(include_filter_matches(all, path_of_text(name))) << name;
        EXPECT_FALSE(include_filter_matches(matroska_only, path_of_text(name))) << name;
    }
    // The wider set must still contain the Matroska names, not replace them.
    for (const char* name : {"a.mkv", "b.webm", "c.MKS"}) {
        EXPECT_TRUE(include_filter_matches(all, path_of_text(name))) << name;
    }
    // Near misses: other extensions close to the added ones, and added extensions followed by
    // .part, which fail because the whole name has to fit.
    for (const char* name : {"a.sub", "a.idx", "a.srt.part", "a.txt", "a.mp4.part", "a.m4a"}) {
        EXPECT_FALSE(include_filter_matches(all, path_of_text(name))) << name;
    }
}

// Only the final component is compared, whatever the directories above it are called.
TEST(include_filter, looks_at_the_file_name_only) {
    const include_filter filter = make_include_filter("*.mkv|*.webm");
    EXPECT_TRUE(include_filter_matches(filter, "/videos/season.webm/ep01.mkv"));
    EXPECT_TRUE(include_filter_matches(filter, "relative/dir.txt/b.webm"));
    // The folder a.mkv would satisfy the filter by itself, so a match against the whole path or
    // any component would wrongly take notes.txt.
    EXPECT_FALSE(include_filter_matches(filter, "/videos/a.mkv/notes.txt"));

    // A value without a star makes the same point from the other side: leading folders must be
    // dropped before the exact comparison, or x/y/a.mkv could not equal a.mkv.
    const include_filter exact = make_include_filter("a.mkv");
    EXPECT_TRUE(include_filter_matches(exact, "x/y/a.mkv"));
    EXPECT_FALSE(include_filter_matches(exact, "a.mkv/b"));
}

}  // namespace
}  // namespace cuesift
