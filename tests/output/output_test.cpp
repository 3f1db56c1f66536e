#include "output/output.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/capture_output.hpp"

namespace cuesift {
namespace {

// Lines cross the buffer's edges in every way: many small ones, one larger than the whole
// buffer between them, and one that exactly fills what is left. Nothing may be lost or reordered.
TEST(output, keeps_every_line_in_order_across_buffer_edges) {
    std::string expected;
    const std::string written = testing::capture_output([&] {
        const auto put = [&](const std::string& line) {
            write_output(line);
            expected += line;
        };
        for (int i = 0; i < 5000; ++i) put("line " + std::to_string(i) + "\n");
        put(std::string(200 * 1024, 'x') + "\n");
        for (int i = 0; i < 10; ++i) put("after " + std::to_string(i) + "\n");
        put(std::string(64 * 1024 - 80, 'y') + "\n");
        put(std::string(64 * 1024, 'z'));
        put("\n");
    });
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

TEST(output, finishing_twice_writes_nothing_more) {
    const std::string written = testing::capture_output([] {
        write_output("once\n");
        finish_output();
        finish_output();
    });
    EXPECT_EQ(written, "once\n");
}

}  // namespace
}  // namespace cuesift
