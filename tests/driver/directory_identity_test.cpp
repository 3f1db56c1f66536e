#include "driver/directory_identity.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/platform.hpp"
#include "support/temporary_folder.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;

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
