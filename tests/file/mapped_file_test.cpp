#include "file/mapped_file.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/platform.hpp"
#include "support/temporary_folder.hpp"

namespace cuesift {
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

// Advice is only advice, but it must reach the system for any part of a view that does not start
// on a page boundary, and never change a byte.
TEST_F(mapped_file_test, advice_is_taken_for_any_part_of_an_unaligned_view) {
    const std::uint64_t page = cuesift::testing::mapping_granularity();
    std::string content(4 * page, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    const fs::path path = write("advice.mkv", content);
    const mapped_file::native_handle handle = cuesift::testing::open_native_file(path);
    {
        mapped_file view;
        std::error_code error;
        view.map(handle, page + 100, 2 * page, error);
        ASSERT_FALSE(error);
        EXPECT_EQ(view.advise_random(), cuesift::testing::access_pattern_advice);
        EXPECT_TRUE(view.will_need(0, 1));
        EXPECT_TRUE(view.will_need(page - 50, 100));          // across a page boundary
        EXPECT_TRUE(view.will_need(2 * page - 1, 10 * page));  // cut at the view's end
        EXPECT_FALSE(view.will_need(2 * page, 1));             // past it
        EXPECT_EQ(view.advise_normal(), cuesift::testing::access_pattern_advice);
        EXPECT_EQ(view.bytes().chars(), std::string_view(content).substr(page + 100, 2 * page));
    }
    cuesift::testing::close_native_file(handle);

    const mapped_file empty;
    EXPECT_FALSE(empty.advise_random());
    EXPECT_FALSE(empty.will_need(0, 1));
    EXPECT_FALSE(empty.resident(0, 1));
}

// A copy gives the bytes the mapping shows, at any offset of a view that does not start on a
// mapping boundary, cut at the view's end; what it leaves is left untouched.
TEST_F(mapped_file_test, copies_give_the_bytes_of_the_view) {
    const auto unit = static_cast<std::size_t>(cuesift::testing::mapping_granularity());
    std::string content(4 * unit, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    const fs::path path = write("copy.mkv", content);
    const mapped_file::native_handle handle = cuesift::testing::open_native_file(path);
    mapped_file view;
    std::error_code error;
    view.map(handle, unit + 100, 2 * unit, error);
    ASSERT_FALSE(error);
    const struct {
        const char* name;
        std::size_t offset;
        std::size_t length;
        std::size_t copied;
    } cases[] = {
        {"first_byte", 0, 1, 1},
        {"across_a_page_boundary", unit - 50, 100, 100},
        {"whole_view", 0, 2 * unit, 2 * unit},
        {"cut_at_the_end", 2 * unit - 10, 100, 10},
        {"past_the_end", 2 * unit, 5, 0},
    };
    for (const auto& c : cases) {
        std::string into(c.length, '?');
        view.copy(c.offset, reinterpret_cast<std::uint8_t*>(into.data()), c.length);
        EXPECT_EQ(into.substr(0, c.copied), view.bytes().chars().substr(c.offset, c.copied)) << c.name;
        EXPECT_EQ(into.substr(c.copied), std::string(c.length - c.copied, '?')) << c.name;
    }
    EXPECT_NO_THROW(view.check_unchanged());
    view.unmap();
    cuesift::testing::close_native_file(handle);
}

// Residency is told page by page: a page not in memory is not resident until it is read.
TEST_F(mapped_file_test, resident_tells_whether_the_pages_are_in_memory) {
    const std::uint64_t page = cuesift::testing::page_size();
    const std::uint64_t along = cuesift::testing::read_along;
    const fs::path path = write("resident.mkv", std::string(3 * page + along, 'r'));
    const mapped_file::native_handle handle = cuesift::testing::open_native_file(path);
    cuesift::testing::drop_cached_pages(handle);
    mapped_file view;
    std::error_code error;
    view.map(handle, 100, 0, error);
    ASSERT_FALSE(error);
    // The page read alone, nothing around it.
    EXPECT_EQ(view.advise_random(), cuesift::testing::access_pattern_advice);
    // A new Windows view has no page in the working set, whatever the file system.
    if (!cuesift::testing::on_windows && view.resident(0, view.size())) {
        cuesift::testing::close_native_file(handle);
        GTEST_SKIP() << "the file system keeps its pages in memory (tmpfs?)";
    }
    EXPECT_FALSE(view.resident(page, 10));
    EXPECT_EQ(view.data()[page], 'r');  // reads the page at offset 100 + page
    EXPECT_TRUE(view.resident(page, 10));
    // Runs into a page that was not read and lies beyond what may come with the one read.
    EXPECT_FALSE(view.resident(page, page + along));
    EXPECT_FALSE(view.resident(view.size(), 1));  // past the view
    cuesift::testing::close_native_file(handle);
}

// Another program truncates the file while it is mapped: reads past the new end see zeros instead
// of ending the process with SIGBUS, and only that mapping reports it.
TEST_F(mapped_file_test, a_file_that_shrinks_while_mapped_reads_as_zeros_and_is_reported) {
    if (cuesift::testing::on_windows) {
        GTEST_SKIP() << "Windows refuses to shorten a file while it is mapped";
    }
    const auto page = static_cast<std::size_t>(cuesift::testing::mapping_granularity());
    const fs::path shrinking = write("shrinking.mkv", std::string(4 * page, 'x'));
    const fs::path steady = write("steady.mkv", std::string(2 * page, 'y'));
    const mapped_file file(shrinking);
    const mapped_file other(steady);
    EXPECT_NO_THROW(file.check_unchanged());

    fs::resize_file(shrinking, 10);
    const std::string_view bytes = file.bytes().chars();
    EXPECT_EQ(bytes.substr(0, 10), std::string(10, 'x'));
    EXPECT_EQ(bytes.find_first_not_of('\0', 10), std::string_view::npos);

    try {
        file.check_unchanged();
        ADD_FAILURE() << "the shrunken file was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The file changed while it was searched");
    }
    EXPECT_NO_THROW(other.check_unchanged());
    EXPECT_EQ(other.bytes().chars(), std::string(2 * page, 'y'));

    // A fresh mapping of the now short file starts clean.
    const mapped_file again(shrinking);
    EXPECT_EQ(again.size(), 10u);
    EXPECT_NO_THROW(again.check_unchanged());
}

// The same for a copy: what the file no longer holds reads as zeros, and is reported; a moved
// mapping keeps the report.
TEST_F(mapped_file_test, a_copy_past_the_end_of_a_shrunken_file_reads_zeros_and_is_reported) {
    if (cuesift::testing::on_windows) {
        GTEST_SKIP() << "Windows refuses to shorten a file while it is mapped";
    }
    const auto page = static_cast<std::size_t>(cuesift::testing::mapping_granularity());
    const fs::path path = write("shrinking.mkv", std::string(2 * page, 'x'));
    mapped_file file(path);
    fs::resize_file(path, 10);
    std::string into(20, '?');
    file.copy(0, reinterpret_cast<std::uint8_t*>(into.data()), into.size());
    EXPECT_EQ(into, std::string(10, 'x') + std::string(10, '\0'));

    const mapped_file moved(std::move(file));
    try {
        moved.check_unchanged();
        ADD_FAILURE() << "the shrunken file was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The file changed while it was searched");
    }
}

#ifndef _WIN32
// Any other SIGBUS keeps its default action: the process ends by the signal. (POSIX only: Windows
// has no SIGBUS, and no test of the kind since it does not let a mapped file shrink.)
TEST_F(mapped_file_test, a_bus_error_outside_the_mappings_still_ends_the_process) {
    const std::uint64_t page = cuesift::testing::page_size();
    const fs::path path = write("foreign.mkv", std::string(2 * page, 'x'));
    const mapped_file watched(path);  // the handler is in place
    EXPECT_EXIT(std::raise(SIGBUS), ::testing::KilledBySignal(SIGBUS), "");
    EXPECT_EXIT(std::_Exit(cuesift::testing::read_past_shrunken_end(path, 2 * page)),
                ::testing::KilledBySignal(SIGBUS), "");
}
#endif

}  // namespace
}  // namespace cuesift
