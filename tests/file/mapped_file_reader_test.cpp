#include "file/mapped_file_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/temporary_folder.hpp"

namespace cuesift {
namespace {

// A run of reads as the index path makes them: pieces inside what an earlier read brought in,
// pieces across a page boundary, a piece cut by the end of the file. Each gives the file's bytes.
TEST(mapped_file_reader, every_read_gives_the_bytes_of_its_piece) {
    constexpr std::size_t page = 4096;
    std::string content(3 * page + 100, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
    cuesift::testing::temporary_folder folder;
    const auto path = folder.path() / "pieces.mkv";
    cuesift::testing::write_file(path, content);
    const mapped_file file(path);
    mapped_file_reader reader(file);
    const struct {
        const char* name;
        std::size_t offset;
        std::size_t length;
    } reads[] = {
        {"cluster_head", 10, 12},
        {"block_after_it", 40, 300},
        {"block_before_the_last_one", 20, 10},
        {"across_a_page_boundary", page - 20, 40},
        {"in_the_page_read_with_it", page + 30, 50},
        {"at_the_page_end", 2 * page - 1, 1},
        {"a_whole_page_and_more", page, page + 1},
        {"up_to_the_file_end", 3 * page + 60, 40},
        {"back_at_the_start", 0, 3 * page + 100},
    };
    for (const auto& r : reads) {
        const byte_span piece = file.bytes().drop(r.offset).first(r.length);
        EXPECT_EQ(reader.read(piece).chars(), piece.chars()) << r.name;
    }
    EXPECT_NO_THROW(file.check_unchanged());
}

}  // namespace
}  // namespace cuesift
