#include "driver/platform.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/platform.hpp"
#include "support/temporary_folder.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;

// Every way of naming nothing is "not found" without an error, so that the walk searches it as
// a file and the open reports it for that file alone: a missing file, a missing folder on the
// way, and (on Windows) a name no file may have.
TEST(path_status, tells_directories_files_and_absence) {
    testing::temporary_folder root;
    fs::create_directories(root / "dir");
    std::ofstream(root / "dir/file.mkv") << "x";
    const struct {
        const char* name;
        fs::path path;
        fs::file_type expected;
    } cases[] = {
        {"directory", root / "dir", fs::file_type::directory},
        {"file", root / "dir/file.mkv", fs::file_type::regular},
        {"missing_file", root / "dir/missing.mkv", fs::file_type::not_found},
        {"missing_folder_on_the_way", root / "gone/missing.mkv", fs::file_type::not_found},
        {"name_with_forbidden_characters", root / "dir/bad<name>?.mkv", fs::file_type::not_found},
    };
    for (const auto& c : cases) {
        std::error_code error = std::make_error_code(std::errc::io_error);
        EXPECT_EQ(type_of_path(c.path, error), c.expected) << c.name;
        EXPECT_FALSE(error) << c.name << ": " << error.message();
    }
}

// One directory reached by several spellings is one identity; two directories are two.
TEST(directory_identity, tells_directories_apart_however_they_are_reached) {
    testing::temporary_folder root;
    fs::create_directories(root / "show/season");
    fs::create_directories(root / "other");
    const auto show = identity_of(root / "show");
    ASSERT_TRUE(show.has_value());
    EXPECT_EQ(identity_of(root / "show/season/.."), show);
    EXPECT_EQ(identity_of(root / "show" / "."), show);
    // Windows names do not differ by letter case.
    if (testing::on_windows) {
        EXPECT_EQ(identity_of(root / "SHOW"), show);
    }
    EXPECT_NE(identity_of(root / "other"), show);
    EXPECT_NE(identity_of(root / "show/season"), show);
    EXPECT_FALSE(identity_of(root / "missing").has_value());
}

}  // namespace
}  // namespace cuesift
