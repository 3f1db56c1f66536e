#include "driver/platform.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace cuesift {
namespace {

namespace fs = std::filesystem;

// The narrow text of a path is UTF-8 on every system, both ways, whatever the system's code page.
TEST(path_text, is_utf8_both_ways) {
    const std::string text = "caf\u00e9/\u65e5\u672c \U0001F3AC.mkv";
    const fs::path path = path_of_text(text);
    EXPECT_EQ(path, fs::path(u8"caf\u00e9/\u65e5\u672c \U0001F3AC.mkv"));
    EXPECT_EQ(text_of_path(path), text);
    EXPECT_EQ(text_of_path(path.filename()), "\u65e5\u672c \U0001F3AC.mkv");
    EXPECT_EQ(text_of_path(fs::path()), "");
}

}  // namespace
}  // namespace cuesift
