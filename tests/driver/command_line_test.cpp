/*
 * Checks how a command line is split into a pattern, options and files, by parsing argument
 * vectors and comparing fields of the resulting command_line_options. Each parse starts with a new
 * command_line, and its result is a variant that must hold the options before they are read. The
 * rule running through the cases is that the first file ends option parsing: later words are
 * files, even when they look like options. One table drives the parameterized test; the later
 * tests cover --no-index, decimal numbers and the exclude, quiet and max-count values.
 */
#include "driver/command_line.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace cuesift {
namespace {

// The values the parser hands to the run, for command lines whose split is easy to get wrong.
struct parse_case {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    std::vector<std::string> arguments;
    std::string pattern;
    // Absent means no file was named, which the comparison keeps distinct from a present but empty
    // list.
    std::optional<std::vector<std::string>> files;
    bool ignore_case;
    bool regexp;
    std::optional<std::string> include;  // absent when not given: the default filter applies
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the type's
// namespace; without it a failure would show the parameter as raw bytes.
void PrintTo(const parse_case& c, std::ostream* out) { *out << c.name; }

class command_line_values : public ::testing::TestWithParam<parse_case> {};

TEST_P(command_line_values, split_pattern_options_and_files) {
    const parse_case& c = GetParam();
    // Element 0 is the program name, so the case's own words start at index 1. The pointers borrow
    // from the strings in the parameter, which outlives the parse.
    std::vector<const char*> argv{"cuesift"};
    for (const std::string& word : c.arguments) argv.push_back(word.c_str());
    command_line parser;
    const auto parsed = parser.parse(static_cast<int>(argv.size()), argv.data());
    // This must be fatal: std::get on the next line throws if the variant holds something else.
    ASSERT_TRUE(std::holds_alternative<command_line_options>(parsed));
    const command_line_options& options = std::get<command_line_options>(parsed);
    EXPECT_EQ(options.pattern, c.pattern);
    EXPECT_EQ(options.files, c.files);
    EXPECT_EQ(options.ignore_case, c.ignore_case);
    EXPECT_EQ(options.regexp, c.regexp);
    EXPECT_EQ(options.include, c.include);
}

using words = std::vector<std::string>;
const std::optional<std::string> include_not_given;

// In the first case a.mkv is already a file, so -i joins the files and ignore_case stays false; in
// option_before_pattern the same flag sets it. An --include equal to the default's text must still
// arrive as a present value, because a given filter is matched in its own letter case while the
// default ignores case. The lambda turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    arguments, command_line_values,
    ::testing::Values(
        parse_case{"option_after_file_is_file", {"hello", "a.mkv", "-i"}, "hello", words{"a.mkv", "-i"}, false, false, include_not_given},
        parse_case{"option_before_pattern", {"-i", "hello", "a.mkv"}, "hello", words{"a.mkv"}, true, false, include_not_given},
        parse_case{"option_between_pattern_and_file", {"hello", "-e", "a.mkv"}, "hello", words{"a.mkv"}, false, true, include_not_given},
        parse_case{"combined_short_flags", {"-ie", "x", "a"}, "x", words{"a"}, true, true, include_not_given},
        parse_case{"no_file_is_absent", {"-r", "hello"}, "hello", std::nullopt, false, false, include_not_given},
        parse_case{"include_separate_value", {"--include", "*.txt", "p", "d"}, "p", words{"d"}, false, false, "*.txt"},
        parse_case{"include_joined_value", {"p", "--include=*.srt", "d"}, "p", words{"d"}, false, false, "*.srt"},
        parse_case{"include_given_as_the_default_text", {"--include", "*.mkv|*.mks|*.webm", "p", "d"}, "p", words{"d"}, false, false, "*.mkv|*.mks|*.webm"},
        parse_case{"include_given_empty", {"--include", "", "p", "d"}, "p", words{"d"}, false, false, ""},
        parse_case{"include_after_file_is_file", {"p", "d", "--include", "x"}, "p", words{"d", "--include", "x"}, false, false, include_not_given},
        parse_case{"double_dash_before_dash_pattern", {"--", "-x", "a"}, "-x", words{"a"}, false, false, include_not_given},
        parse_case{"double_dash_after_file_is_file", {"p", "a", "--", "b"}, "p", words{"a", "--", "b"}, false, false, include_not_given},
        parse_case{"negative_number_pattern", {"-1", "a"}, "-1", words{"a"}, false, false, include_not_given},
        parse_case{"lone_dash_is_file", {"p", "-"}, "p", words{"-"}, false, false, include_not_given},
        parse_case{"slash_words_are_pattern_and_files", {"/x", "/videos/a.mkv"}, "/x", words{"/videos/a.mkv"}, false, false, include_not_given}),
    [](const auto& info) { return std::string(info.param.name); });

// --no-index is a flag like the others: before the first file it is taken, after it a file.
TEST(command_line_no_index, taken_before_the_first_file_only) {
    const struct {
        std::vector<const char*> argv;
        bool no_index;
        std::vector<std::string> files;
    } cases[] = {
        {{"cuesift", "p", "a.mkv"}, false, {"a.mkv"}},
        {{"cuesift", "--no-index", "p", "a.mkv"}, true, {"a.mkv"}},
        {{"cuesift", "p", "--no-index", "a.mkv"}, true, {"a.mkv"}},
        {{"cuesift", "p", "a.mkv", "--no-index"}, false, {"a.mkv", "--no-index"}},
    };
    for (const auto& c : cases) {
        // A new parser for each case keeps a flag set by one command line from reaching the next.
        command_line parser;
        const auto parsed = parser.parse(static_cast<int>(c.argv.size()), c.argv.data());
        ASSERT_TRUE(std::holds_alternative<command_line_options>(parsed));
        const command_line_options& options = std::get<command_line_options>(parsed);
        EXPECT_EQ(options.no_index, c.no_index) << c.argv.size();
        EXPECT_EQ(options.files, c.files);
    }
}

// ASSERT macros work only in functions returning void, so a rejected command line is recorded as a
// non-fatal failure and default options are returned; the caller's checks then still run.
command_line_options parsed_options(std::vector<const char*> argv) {
    command_line parser;
    const auto parsed = parser.parse(static_cast<int>(argv.size()), argv.data());
    if (!std::holds_alternative<command_line_options>(parsed)) {
        ADD_FAILURE() << "rejected";
        return {};
    }
    return std::get<command_line_options>(parsed);
}

// Numbers are decimal whatever their leading zeros: CLI11 alone reads 010 as octal 8.
TEST(command_line_numbers, decimal_with_leading_zeros) {
    // 010 would be 8 in octal, while 0009 and 018 are not octal numbers at all. -C 00 supplies the
    // before context of 0, and -A 018 decides the after context, giving 18.
    const command_line_options options = parsed_options(
        {"cuesift", "-m", "010", "--track", "0009", "-C", "00", "-A", "018", "p", "a.mkv"});
    EXPECT_EQ(options.max_count, 10u);
    EXPECT_EQ(options.tracks, std::vector<std::uint64_t>{9});
    EXPECT_EQ(options.before_context, 0u);
    EXPECT_EQ(options.after_context, 18u);
}

TEST(command_line_walk_and_stop, exclude_quiet_and_max_count) {
    const command_line_options none = parsed_options({"cuesift", "p", "a.mkv"});
    EXPECT_TRUE(none.excludes.empty());
    EXPECT_FALSE(none.quiet);
    EXPECT_FALSE(none.max_count);

    // The two --exclude values, one separate and one joined with =, accumulate in order. The
    // second keeps its | unsplit, so the list has two entries, not three.
    const command_line_options given = parsed_options(
        {"cuesift", "--exclude", "._*", "-q", "--exclude=.Trash-*|tmp", "-m", "0", "p", "d"});
    EXPECT_EQ(given.excludes, (std::vector<std::string>{"._*", ".Trash-*|tmp"}));
    EXPECT_TRUE(given.quiet);
    EXPECT_EQ(given.max_count, 0u);
    EXPECT_EQ(given.files, std::vector<std::string>{"d"});
}

}  // namespace
}  // namespace cuesift
