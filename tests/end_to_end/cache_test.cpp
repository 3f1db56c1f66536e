// The cache of files read whole, end to end: every output form the same with and without it,
// cold and warm; an entry replayed only for the same file under the same settings; nothing read
// or written with --no-cache or for a file its index serves; two runs at once; a damaged
// database, and a cache folder the user may not write.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "support/platform.hpp"
#include "support/run_program.hpp"
#include "support/temporary_folder.hpp"
#include "support/test_paths.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
using testing::on_windows;
using testing::program_result;
using testing::run_program;
using testing::temporary_folder;
using testing::write_file;

using testing::binary;
using testing::data;

// Files with no index to follow: their subtitles are worth keeping.
const char* const whole_read_files[] = {"ffmpeg_srt.mkv", "mkvmerge_all_text.mkv"};

std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The output with the times JSON Lines give of the search itself, which differ between runs,
// left out.
std::string without_elapsed(const std::string& output) {
    static const std::regex elapsed(R"("elapsed(_total)?":\{[^}]*\})");
    return std::regex_replace(output, elapsed, "\"elapsed\":{}");
}

// Everything a run leaves that a user sees.
void expect_same_run(const program_result& run, const program_result& expected, const std::string& what) {
    EXPECT_EQ(without_elapsed(run.standard_output), without_elapsed(expected.standard_output)) << what;
    EXPECT_EQ(run.standard_error, expected.standard_error) << what;
    EXPECT_EQ(run.exit_status, expected.exit_status) << what;
}

struct form_case {
    const char* name;
    std::vector<std::string> arguments;  // before the pattern
};

const form_case form_cases[] = {
    {"plain", {}},
    {"count", {"-c"}},
    {"files_with_matches", {"-l"}},
    {"quiet", {"-q"}},
    {"json", {"--json"}},
    {"json_count", {"--json", "-c"}},
    {"context", {"-C", "1"}},
    {"inverted", {"--invert-match"}},
    {"max_count", {"-m", "1"}},
    {"one_track", {"--track", "3"}},
    {"one_language", {"--language", "en"}},
};

class cache_output_forms : public ::testing::TestWithParam<form_case> {};

// Cold (nothing kept yet), then warm (kept by a search that read every file to its end).
TEST_P(cache_output_forms, print_the_same_with_and_without_the_cache) {
    temporary_folder cache;
    std::vector<std::string> files(std::begin(whole_read_files), std::end(whole_read_files));
    const std::vector<std::string> search = with(with(GetParam().arguments, {"-i", "hello"}), files);
    const program_result expected = run_program(binary, with({"--no-cache"}, search), data);
    const std::vector<std::string> cached = with({"--cache-dir", cache.path().string()}, search);
    expect_same_run(run_program(binary, cached, data), expected, "cold");
    run_program(binary, with({"--cache-dir", cache.path().string(), "-c", "-e", "."}, files), data);
    ASSERT_TRUE(fs::exists(cache / "subtitles.sqlite"));
    expect_same_run(run_program(binary, cached, data), expected, "warm");
}

INSTANTIATE_TEST_SUITE_P(cache, cache_output_forms, ::testing::ValuesIn(form_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same number of bytes in place of "ferry", so that nothing but the text changes.
void edit_in_place(const fs::path& file) {
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(bytes)), std::istreambuf_iterator<char>());
    const std::size_t at = content.find("ferry?");
    ASSERT_NE(at, std::string::npos);
    bytes.seekp(static_cast<std::streamoff>(at));
    bytes.write("berry", 5);
    ASSERT_TRUE(bytes.flush());
}

struct change_case {
    const char* name;
    // Changes the text of the file at the path, and what else the case is about.
    std::function<void(const fs::path&)> change;
    std::vector<std::string> arguments;  // of the search after the change
    bool replayed;  // whether the search after the change shows what was kept
};

const auto same_time = [](const fs::path& file, auto change) {
    const fs::file_time_type time = fs::last_write_time(file);
    change(file);
    fs::last_write_time(file, time);
};

const change_case change_cases[] = {
    // Changed behind the cache's back: same size, same time, same file. This shows that what is
    // replayed is what was kept.
    {"unchanged_to_the_cache", [](const fs::path& f) { same_time(f, edit_in_place); }, {}, true},
    {"touched",
     [](const fs::path& f) {
         same_time(f, edit_in_place);
         fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(1));
     },
     {}, false},
    {"rewritten_with_the_same_size_and_time",
     [](const fs::path& f) {
         same_time(f, [](const fs::path& file) {
             const fs::path copy = fs::path(file) += ".new";
             fs::copy_file(file, copy);
             edit_in_place(copy);
             fs::rename(copy, file);
         });
     },
     {}, false},
    {"another_track_choice", [](const fs::path& f) { same_time(f, edit_in_place); }, {"--track", "2"}, false},
    {"without_the_cache", [](const fs::path& f) { same_time(f, edit_in_place); }, {"--no-cache"}, false},
};

class cache_changes : public ::testing::TestWithParam<change_case> {};

TEST_P(cache_changes, replay_only_the_same_file_under_the_same_settings) {
    temporary_folder folder;
    const fs::path file = folder / "movie.mkv";
    fs::copy_file(data / "ffmpeg_srt.mkv", file);
    // Set once to a time the library can give back exactly (on Windows it reads whole seconds of
    // a time the system keeps to 100 ns), so that putting it back restores it.
    fs::last_write_time(file, fs::last_write_time(file));
    const std::vector<std::string> cache = {"--cache-dir", (folder / "cache").string()};
    const program_result first = run_program(binary, with(cache, {"ferry", file.string()}));
    ASSERT_EQ(first.standard_output, "00:00:00.500:Hello, is this the ferry?\n00:00:00.600:Hello, ferry!\n");
    GetParam().change(file);
    const program_result after =
        run_program(binary, with(with(cache, GetParam().arguments), {"-e", "[bf]erry\\?", file.string()}));
    EXPECT_EQ(after.standard_output, GetParam().replayed ? "00:00:00.500:Hello, is this the ferry?\n"
                                                         : "00:00:00.500:Hello, is this the berry?\n");
    EXPECT_EQ(after.standard_error, "");
}

INSTANTIATE_TEST_SUITE_P(cache, cache_changes, ::testing::ValuesIn(change_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// No database is made, so none is read either.
TEST(cache, is_left_alone_with_no_cache_and_for_files_an_index_serves) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"no_cache", {"--no-cache", "hello", "ffmpeg_srt.mkv"}},
        {"indexed", {"hello", "mkvmerge_indexed.mkv"}},
    };
    for (const auto& c : cases) {
        temporary_folder folder;
        const program_result run =
            run_program(binary, with({"--cache-dir", (folder / "cache").string()}, c.arguments), data);
        EXPECT_EQ(run.exit_status, 0) << c.name;
        EXPECT_FALSE(fs::exists(folder / "cache")) << c.name;
    }
}

TEST(cache, two_runs_at_once_both_print_what_a_run_without_it_prints) {
    temporary_folder folder;
    std::vector<std::string> files;
    for (int copy = 0; copy < 12; ++copy) {
        for (const char* name : whole_read_files) {
            const fs::path file = folder / (std::to_string(copy) + name);
            fs::copy_file(data / name, file);
            files.push_back(file.string());
        }
    }
    const std::vector<std::string> search = with({"-i", "hello"}, files);
    const program_result expected = run_program(binary, with({"--no-cache"}, search));
    const std::vector<std::string> cached = with({"--cache-dir", (folder / "cache").string()}, search);
    for (const char* round : {"cold", "warm"}) {
        auto one = std::async(std::launch::async, [&] { return run_program(binary, cached); });
        auto other = std::async(std::launch::async, [&] { return run_program(binary, cached); });
        expect_same_run(one.get(), expected, round);
        expect_same_run(other.get(), expected, round);
    }
}

TEST(cache, a_damaged_database_costs_one_warning_and_is_made_anew) {
    temporary_folder cache;
    write_file(cache / "subtitles.sqlite", std::string(4096, '\x5a'));
    const std::vector<std::string> search = {"-i", "hello", "ffmpeg_srt.mkv"};
    const program_result expected = run_program(binary, with({"--no-cache"}, search), data);
    const std::vector<std::string> cached = with({"--cache-dir", cache.path().string()}, search);
    const program_result damaged = run_program(binary, cached, data);
    EXPECT_EQ(damaged.standard_output, expected.standard_output);
    EXPECT_EQ(damaged.exit_status, 0);
    EXPECT_TRUE(damaged.standard_error.starts_with("cuesift: warning: the subtitle cache "));
    EXPECT_NE(damaged.standard_error.find("was damaged"), std::string::npos) << damaged.standard_error;
    EXPECT_EQ(std::count(damaged.standard_error.begin(), damaged.standard_error.end(), '\n'), 1);
    EXPECT_TRUE(fs::exists(cache / "subtitles.sqlite.damaged"));
    expect_same_run(run_program(binary, cached, data), expected, "made anew");
}

// Root writes anywhere: the runs are made as another user, in a child process.
TEST(cache, a_folder_the_user_may_not_write_is_passed_over) {
    if (on_windows) GTEST_SKIP() << "no permission bits on Windows";
    temporary_folder folder;
    fs::permissions(folder.path(), fs::perms::all);
    const fs::path file = folder / "movie.mkv";
    fs::copy_file(data / "ffmpeg_srt.mkv", file);
    fs::permissions(file, fs::perms::all);
    const std::vector<std::string> search = {"-i", "hello", file.string()};
    const program_result expected = run_program(binary, with({"--no-cache"}, search));
    // One cache folder empty, one holding this file's subtitles; neither writable.
    const fs::path empty = folder / "empty";
    const fs::path kept = folder / "kept";
    fs::create_directory(empty);
    run_program(binary, with({"--cache-dir", kept.string()}, search));
    ASSERT_TRUE(fs::exists(kept / "subtitles.sqlite"));
    for (const fs::path& cache : {empty, kept}) {
        fs::permissions(cache, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        EXPECT_EXIT(
            {
                if (!testing::give_up_root()) std::_Exit(5);
                const program_result run =
                    run_program(binary, with({"--cache-dir", cache.string()}, search));
                const auto lines = std::count(run.standard_error.begin(), run.standard_error.end(), '\n');
                if (run.standard_output == expected.standard_output && run.exit_status == 0 && lines <= 1) {
                    std::_Exit(0);
                }
                std::cerr << run.standard_output << run.standard_error;
                std::_Exit(3);
            },
            ::testing::ExitedWithCode(0), "")
            << cache;
    }
}

}  // namespace
}  // namespace cuesift
