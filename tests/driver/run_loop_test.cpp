#include "driver/run_loop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "driver/platform.hpp"
#include "output/count_action.hpp"
#include "output/print_action.hpp"
#include "search/plain_matcher.hpp"
#include "search/search_file.hpp"
#include "support/capture_output.hpp"
#include "support/matroska_builder.hpp"
#include "support/platform.hpp"
#include "support/temporary_folder.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
using matroska_builder::small_matroska;
using testing::expected_errors;
using testing::on_windows;
using testing::system_text;
using testing::temporary_folder;
using testing::write_file;

const fs::path test_data = CUESIFT_TEST_DATA;
const std::string not_matroska = "Not a matroska file!";

// What one run of the loop wrote on each stream, and how many failures it counted.
struct run_output {
    std::string out;
    std::string err;
    std::uint64_t walk_failures = 0;
    std::uint64_t files_failed = 0;
};

run_output run_loop(std::vector<fs::path> operands, run_settings settings,
                    const std::string& pattern = "hello", bool count = false) {
    const plain_matcher matcher(pattern, {.ignore_case = true});
    print_action printer(false, false);
    count_action counter;
    action& run_action = count ? static_cast<action&>(counter) : printer;
    std::ostringstream err;
    std::streambuf* const saved = std::cerr.rdbuf(err.rdbuf());
    run_output result;
    try {
        result.out = testing::capture_output([&] {
            const file_job search = [&](const fs::path& path, action& file_action,
                                        file_outcome& outcome) {
                search_file(path, matcher, file_action, outcome);
            };
            const walk_summary summary =
                search_operands(std::move(operands), search, run_action, settings);
            result.walk_failures = summary.failures;
            result.files_failed = summary.files_failed;
        });
    } catch (...) {
        std::cerr.rdbuf(saved);
        throw;
    }
    std::cerr.rdbuf(saved);
    result.err = err.str();
    return result;
}

// A recursive run; without a value, --include was not given and the default applies.
run_settings walk(std::optional<std::string> include = std::nullopt) {
    run_settings settings;
    settings.show_file_names = true;
    settings.recursive = true;
    settings.include = std::move(include);
    return settings;
}

// The error line for a path already in its quoted form's inner text.
std::string error_line(const std::string& quoted_text, const std::string& message = not_matroska) {
    std::string line = "\"";
    line += quoted_text;
    line += "\" - error: ";
    line += message;
    line += '\n';
    return line;
}

// A path's text with every backslash (the separator on Windows) and double quote escaped.
std::string escaped(const fs::path& path) {
    std::string text;
    for (const char c : text_of_path(path)) {
        if (c == '\\' || c == '"') text += '\\';
        text += c;
    }
    return text;
}

// The error line for a path as the walk spells it: with the system's own separators.
std::string error_line(const fs::path& path, const std::string& message = not_matroska) {
    fs::path walked = path;
    return error_line(escaped(walked.make_preferred()), message);
}

// A walk failure's line: libstdc++'s filesystem_error text with the path as the system spells it.
std::string walk_failure_line(const std::string& operation, int error, const fs::path& path) {
    return "cuesift: filesystem error: " + operation + ": " + system_text(error) + " [" +
           path.string() + "]\n";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Files that fail as "not Matroska" name themselves, with their full paths, on standard error:
// the order of those lines is the order of the search.
void write_bad(const fs::path& path) {
    fs::create_directories(path.parent_path());
    write_file(path, std::string_view("not a video\n"));
}

TEST(file_collection, walks_level_by_level) {
    temporary_folder root;
    const std::map<fs::path, int> depth_of = {
        {root / "top1.mkv", 1},        {root / "top2.webm", 1},
        {root / "a/a1.mkv", 2},        {root / "a/a2.mkv", 2},
        {root / "b/b1.mkv", 2},        {root / "a/deep/d1.mkv", 3},
        {root / "b/deep/d2.mkv", 3},   {root / "b/deep/deeper/e1.mkv", 4},
    };
    for (const auto& [path, depth] : depth_of) write_bad(path);

    const run_output output = run_loop({root.path()}, walk());
    EXPECT_EQ(output.out, "");
    const std::vector<std::string> lines = lines_of(output.err);
    ASSERT_EQ(lines.size(), depth_of.size()) << output.err;

    int previous_depth = 0;
    std::map<fs::path, std::size_t> first_line_of_directory;
    std::vector<fs::path> directories_in_order;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto match = std::find_if(depth_of.begin(), depth_of.end(), [&](const auto& entry) {
            return lines[i] + "\n" == error_line(entry.first);
        });
        ASSERT_NE(match, depth_of.end()) << lines[i];
        EXPECT_GE(match->second, previous_depth) << "a deeper file came first: " << lines[i];
        previous_depth = match->second;
        // The files of one directory are searched together.
        const fs::path directory = match->first.parent_path();
        if (first_line_of_directory.count(directory) == 0) {
            first_line_of_directory[directory] = i;
            directories_in_order.push_back(directory);
        } else {
            EXPECT_EQ(directories_in_order.back(), directory) << lines[i];
        }
    }
}

// Directory operands put their entries on the next level; file operands are searched at once.
TEST(file_collection, file_operands_come_before_walked_entries) {
    temporary_folder root;
    write_bad(root / "dir/inner.mkv");
    write_bad(root / "first.mkv");
    write_bad(root / "second.mkv");
    const run_output output = run_loop(
        {root / "dir", root / "first.mkv", root / "missing.mkv", root / "second.mkv"}, walk());
    EXPECT_EQ(output.err, error_line(root / "first.mkv") +
                              error_line(root / "missing.mkv",
                                         system_text(expected_errors.no_such_file)) +
                              error_line(root / "second.mkv") + error_line(root / "dir/inner.mkv"));
}

TEST(file_collection, include_filter_applies_to_walked_files_only) {
    temporary_folder root;
    write_bad(root / "notes.txt");
    write_bad(root / "walked/skipped.txt");
    write_bad(root / "walked/taken.mkv");
    write_bad(root / "walked/dir.txt/inner.mkv");
    const run_output output = run_loop({root / "notes.txt", root / "walked"}, walk());
    EXPECT_EQ(output.err, error_line(root / "notes.txt") + error_line(root / "walked/taken.mkv") +
                              error_line(root / "walked/dir.txt/inner.mkv"));

    // An empty value takes no file, yet every directory is still walked without complaint.
    EXPECT_EQ(run_loop({root / "walked"}, walk("")).err, "");
    EXPECT_EQ(run_loop({root / "walked"}, walk("*.txt")).err,
              error_line(root / "walked/skipped.txt"));
}

// The default takes .mkv, .mks and .webm in any letter case; a value given, even the default's
// own text, is matched in its own letter case.
TEST(file_collection, default_include_ignores_letter_case_a_given_value_does_not) {
    temporary_folder root;
    for (const char* name : {"EP01.MKV", "ep02.mkv", "subs.mks", "Clip.WebM", "notes.txt"}) {
        write_bad(root / "walked" / name);
    }
    const auto walked_lines = [&](std::optional<std::string> include) {
        std::vector<std::string> lines = lines_of(run_loop({root / "walked"}, walk(include)).err);
        std::sort(lines.begin(), lines.end());  // one level: the listing order is the system's
        return lines;
    };
    const auto lines_for = [&](std::initializer_list<const char*> names) {
        std::vector<std::string> lines;
        for (const char* name : names) {
            std::string line = error_line(root / "walked" / name);
            line.pop_back();
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    EXPECT_EQ(walked_lines(std::nullopt),
              lines_for({"EP01.MKV", "ep02.mkv", "subs.mks", "Clip.WebM"}));
    EXPECT_EQ(walked_lines("*.mkv|*.mks|*.webm"), lines_for({"ep02.mkv", "subs.mks"}));
    EXPECT_EQ(walked_lines("*.MKV"), lines_for({"EP01.MKV"}));
}

TEST(file_collection, empty_directory_prints_nothing) {
    temporary_folder root;
    fs::create_directories(root / "empty/also_empty");
    const run_output output = run_loop({root / "empty"}, walk());
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
}

TEST(file_collection, entries_keep_the_operand_spelling) {
    temporary_folder root;
    write_bad(root / "dir/a.mkv");
    const run_output output = run_loop({(root / "dir").string() + "/"}, walk());
    EXPECT_EQ(output.err, error_line(escaped(root / "dir") + "/a.mkv"));
}

// Names show only the final component; error lines show the whole path, quoted.
TEST(file_collection, same_name_in_two_folders) {
    temporary_folder root;
    fs::create_directories(root / "x");
    fs::create_directories(root / "y");
    fs::copy_file(test_data / "long_times.mkv", root / "x/ep.mkv");
    fs::copy_file(test_data / "long_times.mkv", root / "y/ep.mkv");
    write_bad(root / "x/bad.mkv");
    write_bad(root / "y/bad.mkv");
    const run_output output = run_loop({root / "x", root / "y"}, walk(), "day and");
    EXPECT_EQ(output.out,
              "ep.mkv:25:00:00.250:A day and an hour later, hello again.\n"
              "ep.mkv:25:00:00.250:A day and an hour later, hello again.\n");
    EXPECT_EQ(output.err, error_line(root / "x/bad.mkv") + error_line(root / "y/bad.mkv"));
}

TEST(file_collection, error_line_quotes_backslashes_and_double_quotes) {
    temporary_folder root;
    if (on_windows) {
        // No name holds a double quote there; the separators are the backslashes to escape.
        write_bad(root / "sub" / "bad.mkv");
        const run_output output = run_loop({root / "sub" / "bad.mkv", root / "other.mkv"}, walk());
        EXPECT_EQ(lines_of(output.err).at(0) + "\n", error_line(root / "sub" / "bad.mkv"));
        EXPECT_NE(output.err.find("\\\\sub\\\\bad.mkv\" - error: "), std::string::npos) << output.err;
        return;
    }
    const fs::path odd = root / "we\"ird\\name.mkv";
    write_bad(odd);
    const run_output output = run_loop({odd, root / "other.mkv"}, walk());
    EXPECT_EQ(lines_of(output.err).at(0) + "\n",
              error_line(root.path().string() + "/we\\\"ird\\\\name.mkv"));
}

TEST(file_collection, without_names_the_error_line_names_no_file) {
    temporary_folder root;
    write_bad(root / "one.mkv");
    run_settings settings;  // one operand, no --recursive
    const run_output output = run_loop({root / "one.mkv"}, settings);
    EXPECT_EQ(output.err, "Error: " + not_matroska + "\n");
    EXPECT_EQ(output.out, "");
}

// Without --recursive a directory is searched as a file, and fails like one.
TEST(file_collection, directory_without_recursion_is_searched_as_a_file) {
    temporary_folder root;
    write_bad(root / "dir/inside.mkv");
    run_settings settings;
    settings.show_file_names = true;
    const run_output output = run_loop({root / "dir", root / "dir" / "inside.mkv"}, settings);
    EXPECT_EQ(output.err, error_line(root / "dir", system_text(expected_errors.directory_opened)) +
                              error_line(root / "dir" / "inside.mkv"));
}

// A count is written for every file, failed ones included, with the matches found before.
TEST(file_collection, count_for_every_file) {
    temporary_folder root;
    write_bad(root / "bad.mkv");
    write_file(root / "stray.mkv",
               small_matroska({{1, "S_TEXT/UTF8"}}, 0,
                              {{1, 0, "hello"}, {1, 1, "HELLO"}, {9, 2, "hello"}}));
    const run_output output = run_loop(
        {test_data / "long_times.mkv", root / "bad.mkv", root / "stray.mkv"}, walk(), "hello", true);
    EXPECT_EQ(output.out, "Found 2 matches.\nFound 0 matches.\nFound 2 matches.\n");
    EXPECT_EQ(output.err,
              error_line(root / "bad.mkv") +
                  error_line(root / "stray.mkv", "Tried to construct frame with invalid track"));
}

// A link that cannot be resolved for another reason than absence is reported on one line,
// naming the operation and the path, and the run goes on with the rest.
TEST(file_collection, status_failure_is_reported_and_the_run_goes_on) {
    if (on_windows) GTEST_SKIP() << testing::no_links_reason;
    temporary_folder root;
    fs::create_directories(root / "dir");
    fs::create_symlink("loop.mkv", root / "dir/loop.mkv");
    fs::create_symlink("loop2.mkv", root / "loop2.mkv");
    write_bad(root / "later.mkv");
    const run_output output = run_loop({root / "dir", root / "loop2.mkv", root / "later.mkv"}, walk());
    // The directory's entries are queried when it is listed, before the next operand.
    EXPECT_EQ(output.err,
              walk_failure_line("status", expected_errors.link_loop, root / "dir/loop.mkv") +
                  walk_failure_line("status", expected_errors.link_loop, root / "loop2.mkv") +
                  error_line(root / "later.mkv"));
    EXPECT_EQ(output.walk_failures, 2u);
    EXPECT_EQ(output.files_failed, 1u);
}

// A directory that cannot be listed (a root-only lost+found) is reported, and the rest is
// searched. Root lists any directory, so the loop runs as another user in a child process.
TEST(file_collection, unreadable_directory_is_reported_and_the_run_goes_on) {
    if (on_windows) GTEST_SKIP() << "no permission bits on Windows: a listing is refused by ACLs";
    temporary_folder root;
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directories(root / "closed");
    write_bad(root / "closed/hidden.mkv");
    write_bad(root / "open/seen.mkv");
    fs::permissions(root / "open", fs::perms::all);
    fs::permissions(root / "open/seen.mkv", fs::perms::all);
    fs::permissions(root / "closed", fs::perms::owner_all);
    EXPECT_EXIT(
        {
            if (!testing::give_up_root()) std::_Exit(5);
            const run_output output = run_loop({root / "closed", root / "open"}, walk());
            const std::string expected =
                walk_failure_line("directory_iterator::directory_iterator",
                                  expected_errors.access_denied, root / "closed") +
                error_line(root / "open/seen.mkv");
            if (output.err == expected && output.walk_failures == 1) std::_Exit(0);
            std::cerr << output.err;
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// A link back to an enclosing directory is followed once: every file is searched once.
TEST(file_collection, directory_cycles_are_walked_once) {
    if (on_windows) GTEST_SKIP() << testing::no_links_reason;
    temporary_folder root;
    write_bad(root / "show/e1.mkv");
    write_bad(root / "show/season/e2.mkv");
    fs::create_directory_symlink("..", root / "show/season/up");
    fs::create_directory_symlink("../..", root / "show/season/top");
    const run_output output = run_loop({root / "show"}, walk());
    EXPECT_EQ(output.err, error_line(root / "show/e1.mkv") + error_line(root / "show/season/e2.mkv"));
    EXPECT_EQ(output.walk_failures, 0u);
    EXPECT_EQ(output.files_failed, 2u);
}

// A FIFO would block the search forever when opened for reading: a walk passes it over, and as
// an operand it fails for itself alone.
TEST(file_collection, fifos_are_passed_over_in_a_walk_and_fail_as_operands) {
    if (on_windows) GTEST_SKIP() << "Windows has no FIFOs in its file system";
    temporary_folder root;
    testing::make_fifo(root / "pipe.mkv");
    write_bad(root / "after.mkv");
    const run_output walked = run_loop({root.path()}, walk());
    EXPECT_EQ(walked.err, error_line(root / "after.mkv"));

    run_settings settings;
    settings.show_file_names = true;
    const run_output named = run_loop({root / "pipe.mkv", root / "after.mkv"}, settings);
    EXPECT_EQ(named.err, error_line(root / "pipe.mkv", system_text(expected_errors.empty_mapping)) +
                             error_line(root / "after.mkv"));
}

// Damage passed over is told on one line per file, after the file's matches, in the per-file
// line form; the file's search goes on past it.
TEST(file_collection, skipped_bytes_are_told_once_per_file) {
    namespace mb = matroska_builder;
    const ebml_writer::bytes junk = ebml_writer::raw({0x0A, 0x0A, 0x0A, 0x0A});
    const ebml_writer::bytes file =
        mb::file_of(mb::segment_info(), mb::srt_tracks(), mb::cluster(0, mb::subtitle("hello one")), junk,
                    mb::cluster(1000, mb::subtitle("hello two")));
    const auto offset = std::search(file.begin(), file.end(), junk.begin(), junk.end()) - file.begin();
    temporary_folder root;
    write_file(root / "damaged.mkv", file);
    const std::string message = "skipped 4 unreadable bytes at offset " + std::to_string(offset);

    const run_output named = run_loop({root / "damaged.mkv", root / "damaged.mkv"}, walk());
    EXPECT_EQ(named.out, "damaged.mkv:00:00:00.000:hello one\ndamaged.mkv:00:00:01.000:hello two\n"
                         "damaged.mkv:00:00:00.000:hello one\ndamaged.mkv:00:00:01.000:hello two\n");
    // The error line's form, with the other word.
    std::string named_line = error_line(root / "damaged.mkv", message);
    named_line.replace(named_line.find(" - error: "), 10, " - warning: ");
    EXPECT_EQ(named.err, named_line + named_line);

    const run_output unnamed = run_loop({root / "damaged.mkv"}, run_settings{});
    EXPECT_EQ(unnamed.err, "Warning: " + message + "\n");
}

// A dangling link is no walk error: it is searched, and fails for itself alone.
TEST(file_collection, dangling_link_is_searched_as_a_file) {
    if (on_windows) GTEST_SKIP() << testing::no_links_reason;
    temporary_folder root;
    fs::create_directories(root / "dir");
    fs::create_symlink("nowhere", root / "dir/gone.mkv");
    const run_output output = run_loop({root / "dir"}, walk());
    EXPECT_EQ(output.err, error_line(root / "dir/gone.mkv", system_text(expected_errors.no_such_file)));
}

TEST(file_collection, display_name_is_the_final_component) {
    EXPECT_EQ(display_name("a/b/ep01.mkv"), "ep01.mkv");
    EXPECT_EQ(display_name("ep01.mkv"), "ep01.mkv");
    EXPECT_EQ(display_name("/abs/dir/x.webm"), "x.webm");
    EXPECT_EQ(display_name("dir/"), "");
    // Both separators on Windows, and the drive is no part of the name.
    if (on_windows) {
        EXPECT_EQ(display_name("C:\\v\\a.mkv"), "a.mkv");
    }
}

// Runs in a child process, whose working directory is removed under it.
TEST(file_collection, lost_working_directory_is_a_walk_error) {
    if (on_windows) GTEST_SKIP() << "Windows keeps a working directory from being removed";
    EXPECT_EXIT(
        {
            temporary_folder root;
            fs::current_path(root.path());
            fs::remove(root.path());
            try {
                working_directory();
            } catch (const fs::filesystem_error& error) {
                const bool named = std::string(error.what()).find("current_path()") !=
                                   std::string::npos;
                std::_Exit(named && error.code().value() == expected_errors.no_such_file ? 0 : 3);
            }
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace cuesift
