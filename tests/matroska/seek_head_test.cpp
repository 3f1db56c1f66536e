#include "matroska/seek_head.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "matroska/element_ids.hpp"
#include "support/ebml_writer.hpp"

namespace matroska {
namespace {

using namespace ebml_writer;

// Every size and position in eight bytes, so an element's length does not depend on the values.
bytes entry(std::uint32_t id, std::uint64_t position, const bytes& extra = {}) {
    return element_sized(seek_entry_id, 8, element_of(seek_id_id, id_bytes(id)),
                         uint_element(seek_position_id, position, 8), extra);
}

// The bytes before the data of an element with an eight-byte size.
std::uint64_t header_size(std::uint32_t id) { return id_bytes(id).size() + 8; }

// A Tags element told apart by the one byte it holds.
bytes tags_marked(std::uint8_t mark) { return element_sized(tags_id, 8, raw({mark})); }

// Reads the SeekHeads of Segment data that starts with one.
segment_locations locations_of(const bytes& segment_data) {
    const byte_span data = span_of(segment_data);
    byte_span rest = data;
    const auto first = read_element(rest);
    segment_locations locations;
    read_seek_heads(data, *first, locations);
    return locations;
}

std::vector<std::uint8_t> marks(const segment_locations& locations) {
    std::vector<std::uint8_t> found;
    for (const auto& tags : locations.tags) found.push_back(tags.data.empty() ? 0 : tags.data[0]);
    return found;
}

// Cells of two seek entries: the first names a Tags element, the second hides the header of a
// SeekHead in a Void, so that header's data is every cell after it, and names that SeekHead. Read
// one after the other, such SeekHeads walk the same cells again and again.
struct hidden_seek_heads {
    bytes cells;
    std::vector<std::uint64_t> positions;  // of each hidden SeekHead, from the Segment's data
};

// The cells from `start` in the Segment's data; cell i's Tags entry names tags_at + i * tags_step.
hidden_seek_heads hide_seek_heads(std::uint64_t start, int count, std::uint64_t tags_at,
                                  std::uint64_t tags_step = 0) {
    const std::uint64_t hidden_header_size = header_size(seek_head_id);
    const std::uint64_t cell_size =
        entry(tags_id, 0).size() +
        entry(seek_head_id, 0, element_sized(void_id, 8, repeat(0, hidden_header_size))).size();
    hidden_seek_heads hidden;
    for (int cell = 0; cell < count; ++cell) {
        const std::uint64_t position = start + (cell + 1) * cell_size - hidden_header_size;
        const bytes header =
            cat(id_bytes(seek_head_id), size_bytes((count - cell - 1) * cell_size, 8));
        append_all(hidden.cells, entry(tags_id, tags_at + cell * tags_step),
                   entry(seek_head_id, position, element_sized(void_id, 8, header)));
        hidden.positions.push_back(position);
    }
    return hidden;
}

TEST(read_seek_heads, each_tags_position_is_kept_once_in_the_order_met) {
    // Two SeekHeads, the first naming the second, then Tags A and B: A is named three times, B twice.
    const auto first = [](std::uint64_t a, std::uint64_t b, std::uint64_t second) {
        return element_sized(seek_head_id, 8, entry(tags_id, a), entry(tags_id, b), entry(tags_id, a),
                             entry(seek_head_id, second));
    };
    const auto second = [](std::uint64_t a, std::uint64_t b) {
        return element_sized(seek_head_id, 8, entry(tags_id, b), entry(tags_id, a));
    };
    const std::uint64_t second_at = first(0, 0, 0).size();
    const std::uint64_t a_at = second_at + second(0, 0).size();
    const std::uint64_t b_at = a_at + tags_marked(1).size();
    const bytes segment =
        cat(first(a_at, b_at, second_at), second(a_at, b_at), tags_marked(1), tags_marked(2));
    EXPECT_EQ(marks(locations_of(segment)), (std::vector<std::uint8_t>{1, 2}));
}

// Before, each hidden SeekHead was read and walked every cell after its own, storing a Tags
// position per cell: 2,000 cells made two million positions.
TEST(read_seek_heads, seek_heads_inside_the_first_one_are_not_read) {
    constexpr int count = 2000;
    // The first SeekHead: a Tags entry, an entry naming the first hidden SeekHead, then a Void
    // holding the cells. The Tags it names directly is marked 1, the one the cells name 2.
    const std::uint64_t cells_at =
        header_size(seek_head_id) + 2 * entry(tags_id, 0).size() + header_size(void_id);
    const std::uint64_t direct_tags_at = cells_at + hide_seek_heads(0, count, 0).cells.size();
    const std::uint64_t hidden_tags_at = direct_tags_at + tags_marked(1).size();
    const hidden_seek_heads hidden = hide_seek_heads(cells_at, count, hidden_tags_at);
    const bytes segment = cat(element_sized(seek_head_id, 8, entry(tags_id, direct_tags_at),
                                            entry(seek_head_id, hidden.positions[0]),
                                            element_sized(void_id, 8, hidden.cells)),
                              tags_marked(1), tags_marked(2));
    EXPECT_EQ(marks(locations_of(segment)), (std::vector<std::uint8_t>{1}));
}

// The same cells outside any SeekHead, each naming a Tags of its own, and the SeekHeads named
// smallest first, so that none lies inside one read before. They stop being read before they hold
// more bytes than the Segment, so the cells near the start, which only the largest ones hold, are
// never walked.
TEST(read_seek_heads, overlapping_seek_heads_read_stop_at_the_segments_size) {
    constexpr int count = 2000;
    const std::uint64_t cells_at =
        header_size(seek_head_id) + count * entry(seek_head_id, 0).size() + header_size(void_id);
    const std::uint64_t first_tags_at = cells_at + hide_seek_heads(0, count, 0).cells.size();
    const hidden_seek_heads hidden =
        hide_seek_heads(cells_at, count, first_tags_at, tags_marked(0).size());
    bytes entries;
    for (int cell = count - 1; cell >= 0; --cell) {
        append_all(entries, entry(seek_head_id, hidden.positions[cell]));
    }
    bytes all_tags;
    for (int cell = 0; cell < count; ++cell) {
        append_all(all_tags, tags_marked(static_cast<std::uint8_t>(cell)));
    }
    const bytes segment =
        cat(element_sized(seek_head_id, 8, entries), element_sized(void_id, 8, hidden.cells), all_tags);

    // Each SeekHead read adds the Tags of the cell just after its own, the last cell's first.
    const std::vector<std::uint8_t> found = marks(locations_of(segment));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), static_cast<std::uint8_t>(count - 1));
    EXPECT_LT(found.size(), static_cast<std::size_t>(count / 10));
}

}  // namespace
}  // namespace matroska
