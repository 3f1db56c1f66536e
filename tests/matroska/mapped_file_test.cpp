#include "matroska/mapped_file.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <filesystem>

namespace matroska {
namespace {

namespace fs = std::filesystem;

// A scratch folder of its own per test.
class mapped_file_test : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("cuesift_mapped_file_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path write(const std::string& name, const std::string& content) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Descriptors open in this process, to see that nothing leaks.
    static std::size_t open_descriptors() {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"),
                                                      fs::directory_iterator()));
    }

    fs::path folder_;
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
    const std::size_t before = open_descriptors();
    struct {
        const char* name;
        fs::path path;
        std::error_code expected;
    } const cases[] = {
        {"empty_path", fs::path(), std::make_error_code(std::errc::invalid_argument)},
        {"missing_file", folder_ / "missing.mkv", {ENOENT, std::system_category()}},
        {"directory", folder_, {EISDIR, std::system_category()}},
        {"zero_bytes", empty_file, {EINVAL, std::system_category()}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of(c.path), c.expected) << c.name;
    }
    EXPECT_EQ(open_descriptors(), before);
}

TEST_F(mapped_file_test, maps_the_whole_file) {
    const long page = ::sysconf(_SC_PAGESIZE);
    for (const std::size_t size : {std::size_t{1}, std::size_t(page), std::size_t(page) * 2 + 3}) {
        const std::string content(size, 'x');
        const mapped_file file(write("whole.mkv", content));
        EXPECT_EQ(file.size(), size);
        EXPECT_EQ(file.mapped_length(), size);
        EXPECT_EQ(file.bytes().chars(), content);
    }
}

TEST_F(mapped_file_test, map_honours_offset_and_length_and_keeps_state_on_failure) {
    const long page = ::sysconf(_SC_PAGESIZE);
    std::string content(page + 100, 'a');
    content[page + 10] = 'Z';
    const fs::path path = write("part.mkv", content);
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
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

        file.map(-1, 0, 0, error);
        EXPECT_EQ(error, std::make_error_code(std::errc::bad_file_descriptor));

        file.map(handle, 5, 0, error);  // 0: up to the end
        ASSERT_FALSE(error);
        EXPECT_EQ(file.size(), content.size() - 5);
    }
    // The caller's handle stays open.
    EXPECT_EQ(::fcntl(handle, F_GETFD), FD_CLOEXEC);
    ::close(handle);
}

TEST_F(mapped_file_test, move_transfers_everything_and_closes_once) {
    const fs::path path = write("move.mkv", "matroska");
    const std::size_t before = open_descriptors();
    {
        mapped_file source(path);
        EXPECT_EQ(open_descriptors(), before + 1);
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
        EXPECT_EQ(open_descriptors(), before + 2);
    }
    EXPECT_EQ(open_descriptors(), before);
}

// Advice is only advice, but it must reach the system for any part of a view that does not start
// on a page boundary, and never change a byte.
TEST_F(mapped_file_test, advice_is_taken_for_any_part_of_an_unaligned_view) {
    const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    std::string content(4 * page, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    const fs::path path = write("advice.mkv", content);
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    {
        mapped_file view;
        std::error_code error;
        view.map(handle, page + 100, 2 * page, error);
        ASSERT_FALSE(error);
        EXPECT_TRUE(view.advise_random());
        EXPECT_TRUE(view.will_need(0, 1));
        EXPECT_TRUE(view.will_need(page - 50, 100));          // across a page boundary
        EXPECT_TRUE(view.will_need(2 * page - 1, 10 * page));  // cut at the view's end
        EXPECT_FALSE(view.will_need(2 * page, 1));             // past it
        EXPECT_TRUE(view.advise_normal());
        EXPECT_EQ(view.bytes().chars(), std::string_view(content).substr(page + 100, 2 * page));
    }
    ::close(handle);

    const mapped_file empty;
    EXPECT_FALSE(empty.advise_random());
    EXPECT_FALSE(empty.will_need(0, 1));
    EXPECT_FALSE(empty.resident(0, 1));
}

// Residency is told page by page: a page dropped from memory is not resident until it is read.
TEST_F(mapped_file_test, resident_tells_whether_the_pages_are_in_memory) {
    const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const fs::path path = write("resident.mkv", std::string(3 * page, 'r'));
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(::fsync(handle), 0);  // only clean pages can be dropped
    ASSERT_EQ(::posix_fadvise(handle, 0, 0, POSIX_FADV_DONTNEED), 0);
    mapped_file view;
    std::error_code error;
    view.map(handle, 100, 0, error);
    ASSERT_FALSE(error);
    EXPECT_TRUE(view.advise_random());  // the page read alone, nothing around it
    if (view.resident(0, 3 * page)) {
        ::close(handle);
        GTEST_SKIP() << "the file system keeps its pages in memory (tmpfs?)";
    }
    EXPECT_FALSE(view.resident(page, 10));
    EXPECT_EQ(view.data()[page], 'r');  // reads the page at offset 100 + page
    EXPECT_TRUE(view.resident(page, 10));
    EXPECT_FALSE(view.resident(page, page));  // runs into the next page, still on disk
    EXPECT_FALSE(view.resident(3 * page, 1));  // past the view
    ::close(handle);
}

}  // namespace
}  // namespace matroska
