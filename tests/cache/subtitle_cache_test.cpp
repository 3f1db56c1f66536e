// The cache's database: found only by the same key, bounded by its size limit with the entries
// used longest ago dropped first, a damaged database set aside and made anew, and a folder that
// cannot hold it passed over, each told once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "cache/sqlite_database.hpp"
#include "cache/subtitle_cache.hpp"
#include "support/temporary_folder.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;
using testing::temporary_folder;
using testing::write_file;

// The other keys in these tests start as copies of this one.
const cache_key base_key{"/videos/movie.mkv", {1'000'000, 1'700'000'000'123'456'789, 2049, 131},
                         "cuesift 1.0.5; text rules 1", "\ntracks; languages; encoding "};

// A cache in `folder` whose warnings are collected.
struct watched_cache {
    explicit watched_cache(const fs::path& folder, std::uint64_t limit = subtitle_cache::default_size_limit)
        : cache(folder, limit, [this](const std::string& message) { warnings.push_back(message); }) {}
    // Declared before the cache on purpose: members are built in this order and destroyed in
    // reverse, so the list exists for any warning given while the cache is being opened or closed.
    // The callback holds `this`, so the object has to stay where it was built.
    std::vector<std::string> warnings;
    subtitle_cache cache;
};

struct key_case {
    const char* name;
    std::function<void(cache_key&)> change;
};

// Each case changes one field, by as little as one where it is a number, so a key compared without
// that field, or with a rounded time, would wrongly hit.
const key_case key_cases[] = {
    {"another_path", [](cache_key& k) { k.path = "/videos/movie2.mkv"; }},
    {"another_size", [](cache_key& k) { ++k.file.size; }},
    {"modified_a_nanosecond_later", [](cache_key& k) { ++k.file.modified_ns; }},
    {"another_device", [](cache_key& k) { ++k.file.device; }},
    {"another_file_index", [](cache_key& k) { ++k.file.index; }},
    {"another_program_version", [](cache_key& k) { k.program = "cuesift 1.0.6; text rules 1"; }},
    {"other_text_rules", [](cache_key& k) { k.program = "cuesift 1.0.5; text rules 2"; }},
    {"other_settings", [](cache_key& k) { k.settings = "\ntracks 3; languages; encoding "; }},
};

class cache_keys : public ::testing::TestWithParam<key_case> {};

TEST_P(cache_keys, anything_but_the_same_key_misses) {
    temporary_folder folder;
    watched_cache watched(folder.path());
    watched.cache.keep(base_key, "kept bytes");
    cache_key other = base_key;
    GetParam().change(other);
    EXPECT_EQ(watched.cache.find(other), std::nullopt);
    // The miss must leave the entry under the right key in place.
    EXPECT_EQ(watched.cache.find(base_key), "kept bytes");
    // And from another run.
    watched_cache later(folder.path());
    // This second cache is opened while the first is still open on the same folder, so the entry
    // has to be visible to it already.
    EXPECT_EQ(later.cache.find(other), std::nullopt);
    EXPECT_EQ(later.cache.find(base_key), "kept bytes");
    EXPECT_TRUE(watched.warnings.empty() && later.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(cache, cache_keys, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys that differ only in path stand for separate files, whose entries live side by side.
cache_key key_of(const std::string& path) {
    cache_key key = base_key;
    key.path = path;
    return key;
}

// The two keys share a path and differ by one nanosecond of modification time. The second keep()
// must also remove the first entry, not just add its own.
TEST(subtitle_cache, a_newer_read_of_the_same_file_replaces_the_older) {
    temporary_folder folder;
    watched_cache watched(folder.path());
    watched.cache.keep(base_key, "old");
    cache_key touched = base_key;
    ++touched.file.modified_ns;
    watched.cache.keep(touched, "new");
    EXPECT_EQ(watched.cache.find(touched), "new");
    EXPECT_EQ(watched.cache.find(base_key), std::nullopt);
}

TEST(subtitle_cache, the_entries_used_longest_ago_go_first_past_the_size_limit) {
    temporary_folder folder;
    // The limit below is 3 * 1200 = 3600 bytes: three entries fit with up to 200 bytes each beyond
    // their text, while four would need 4000 for the text alone.
    const std::string subtitles(1000, 's');
    // Room for three entries of this size, not four.
    watched_cache watched(folder.path(), 3 * 1200);
    for (const char* path : {"/a.mkv", "/b.mkv", "/c.mkv"}) watched.cache.keep(key_of(path), subtitles);
    // A find counts as a use, so the order from oldest becomes b, c, a, and keeping d has to drop
    // b. By order of writing a would have gone.
    ASSERT_EQ(watched.cache.find(key_of("/a.mkv")), subtitles);  // now used after b and c
    watched.cache.keep(key_of("/d.mkv"), subtitles);
    EXPECT_EQ(watched.cache.find(key_of("/b.mkv")), std::nullopt);
    for (const char* path : {"/a.mkv", "/c.mkv", "/d.mkv"}) {
        EXPECT_EQ(watched.cache.find(key_of(path)), subtitles) << path;
    }
    // An entry larger than the whole limit is not kept, and drops nothing.
    watched.cache.keep(key_of("/huge.mkv"), std::string(4000, 'h'));
    // 4000 bytes can never fit in 3600. If room were made before the size was checked, a, c and d
    // would all be lost, which the loop below would show.
    EXPECT_EQ(watched.cache.find(key_of("/huge.mkv")), std::nullopt);
    for (const char* path : {"/a.mkv", "/c.mkv", "/d.mkv"}) {
        EXPECT_EQ(watched.cache.find(key_of(path)), subtitles) << path;
    }
    // Dropping old entries and declining a large one are normal work, not worth a warning.
    EXPECT_TRUE(watched.warnings.empty());
}

// Another run making the database holds its write lock while the database is still in rollback
// mode. There SQLite turns this run's switch to write-ahead logging down at once, not after a
// wait, since a read that asks to write could deadlock: the switch is tried again until it goes.
TEST(subtitle_cache, a_database_another_run_is_making_is_waited_for) {
    temporary_folder folder;
    sqlite_database other(folder.path() / "subtitles.sqlite");
    other.execute("CREATE TABLE making (step INTEGER)");
    other.execute("BEGIN IMMEDIATE; INSERT INTO making VALUES (1)");
    auto release = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.execute("COMMIT");
    });
    watched_cache watched(folder.path());
    watched.cache.keep(base_key, "kept bytes");
    release.get();
    EXPECT_EQ(watched.warnings, std::vector<std::string>{});
    EXPECT_EQ(watched.cache.find(base_key), "kept bytes");
}

TEST(subtitle_cache, a_damaged_database_is_set_aside_and_made_anew_with_one_warning) {
    temporary_folder folder;
    // Written before the cache is opened, and no SQLite database, as those begin with a fixed
    // header.
    write_file(folder / "subtitles.sqlite", std::string(5000, 'x'));
    watched_cache watched(folder.path());
    // The same object must recover by itself: this find only misses, and the keep and find after
    // it work on the new database. One warning covers all three calls.
    EXPECT_EQ(watched.cache.find(base_key), std::nullopt);
    watched.cache.keep(base_key, "kept bytes");
    EXPECT_EQ(watched.cache.find(base_key), "kept bytes");
    ASSERT_EQ(watched.warnings.size(), 1u);
    EXPECT_NE(watched.warnings[0].find("was damaged"), std::string::npos) << watched.warnings[0];
    EXPECT_TRUE(fs::exists(folder / "subtitles.sqlite.damaged"));
    // A later run finds the new database in order and says nothing, though the damaged one still
    // lies beside it.
    watched_cache later(folder.path());
    EXPECT_EQ(later.cache.find(base_key), "kept bytes");
    EXPECT_TRUE(later.warnings.empty());
}

TEST(subtitle_cache, a_folder_that_cannot_hold_it_is_passed_over_with_one_warning) {
    temporary_folder folder;
    // A file where the folder should be: neither the folder nor the database can be made.
    write_file(folder / "taken", "not a folder");
    // A path below a regular file cannot be created whatever rights the user has, so the test does
    // not depend on permissions.
    watched_cache watched(folder / "taken" / "cuesift");
    // Two rounds and the last find make five calls on an unusable cache: finds miss, keeps do
    // nothing, and the single warning is not repeated.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(watched.cache.find(base_key), std::nullopt);
        watched.cache.keep(base_key, "kept bytes");
    }
    EXPECT_EQ(watched.cache.find(base_key), std::nullopt);
    ASSERT_EQ(watched.warnings.size(), 1u);
    EXPECT_NE(watched.warnings[0].find("is not used"), std::string::npos) << watched.warnings[0];
}

}  // namespace
}  // namespace cuesift
