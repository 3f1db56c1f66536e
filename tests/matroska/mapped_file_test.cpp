#include "matroska/mapped_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "support/platform.hpp"
#include "support/temporary_folder.hpp"

namespace matroska {
namespace {

namespace fs = std::filesystem;

using cuesift::testing::expected_errors;
using cuesift::testing::open_handle_count;

// A folder of its own per test.
class mapped_file_test : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& content) {
        const fs::path path = folder_ / name;
        cuesift::testing::write_file(path, content);
        return path;
    }

    cuesift::testing::temporary_folder folder_;
};

std::error_code error_of(const fs::path& path) {
    try {
        mapped_file file(path);
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), error.code().message());
        return error.code();
    }
    return {};
}

TEST_F(mapped_file_test, failures_carry_the_system_error_and_leave_nothing_open) {
    const fs::path empty_file = write("empty.mkv", "");
    struct {
        const char* name;
        fs::path path;
        std::error_code expected;
    } const cases[] = {
        {"empty_path", fs::path(), std::make_error_code(std::errc::invalid_argument)},
        {"missing_file", folder_ / "missing.mkv",
         {expected_errors.no_such_file, std::system_category()}},
        {"directory", folder_.path(), {expected_errors.directory_opened, std::system_category()}},
        {"zero_bytes", empty_file, {expected_errors.empty_mapping, std::system_category()}},
    };
    const auto fail_each = [&] {
        for (const auto& c : cases) {
            EXPECT_EQ(error_of(c.path), c.expected) << c.name;
        }
    };
    // The first failures may load what describes them (the system's message texts, under Wine
    // with handles of its own); from then on a failure leaves nothing open.
    fail_each();
    const std::size_t before = open_handle_count();
    fail_each();
    EXPECT_EQ(open_handle_count(), before);
}

TEST_F(mapped_file_test, maps_the_whole_file) {
    const auto granularity = static_cast<std::size_t>(cuesift::testing::mapping_granularity());
    for (const std::size_t size : {std::size_t{1}, granularity, granularity * 2 + 3}) {
        const std::string content(size, 'x');
        const mapped_file file(write("whole.mkv", content));
        EXPECT_EQ(file.size(), size);
        EXPECT_EQ(file.mapped_length(), size);
        EXPECT_EQ(file.bytes().chars(), content);
    }
}

TEST_F(mapped_file_test, map_honours_offset_and_length_and_keeps_state_on_failure) {
    const auto page = static_cast<std::size_t>(cuesift::testing::mapping_granularity());
    std::string content(page + 100, 'a');
    content[page + 10] = 'Z';
    const fs::path path = write("part.mkv", content);
    const mapped_file::native_handle handle = cuesift::testing::open_native_file(path);
    {
        mapped_file file;
        std::error_code error;
        file.map(handle, page + 10, 90, error);
        ASSERT_FALSE(error);
        EXPECT_EQ(file.size(), 90u);
        EXPECT_EQ(file.mapped_length(), 100u);  // the prefix back to the page boundary
        EXPECT_EQ(file.data()[0], 'Z');

        file.map(handle, page + 10, 91, error);  // one byte past the end
        EXPECT_EQ(error, std::make_error_code(std::errc::invalid_argument));
        EXPECT_EQ(file.size(), 90u);
        EXPECT_EQ(file.data()[0], 'Z');

        file.map(mapped_file::invalid_handle, 0, 0, error);
        EXPECT_EQ(error, std::make_error_code(std::errc::bad_file_descriptor));

        file.map(handle, 5, 0, error);  // 0: up to the end
        ASSERT_FALSE(error);
        EXPECT_EQ(file.size(), content.size() - 5);
    }
    // The caller's handle stays open.
    EXPECT_TRUE(cuesift::testing::native_file_is_open(handle));
    cuesift::testing::close_native_file(handle);
}

TEST_F(mapped_file_test, move_transfers_everything_and_closes_once) {
    const fs::path path = write("move.mkv", "matroska");
    const std::size_t before = open_handle_count();
    {
        mapped_file source(path);
        EXPECT_EQ(open_handle_count(), before + cuesift::testing::handles_per_mapped_file);
        mapped_file moved(std::move(source));
        EXPECT_EQ(source.data(), nullptr);
        EXPECT_EQ(source.size(), 0u);
        EXPECT_EQ(source.mapped_length(), 0u);
        EXPECT_EQ(moved.bytes().chars(), "matroska");

        mapped_file assigned;
        assigned = std::move(moved);
        EXPECT_EQ(moved.data(), nullptr);
        EXPECT_EQ(assigned.bytes().chars(), "matroska");
        moved.unmap();  // nothing to do on an empty object
        source = mapped_file(path);  // the old state of source is empty; no leak
        EXPECT_EQ(open_handle_count(), before + 2 * cuesift::testing::handles_per_mapped_file);
    }
    EXPECT_EQ(open_handle_count(), before);
}

}  // namespace
}  // namespace matroska
