/*
 * Checks how read_block() splits a Matroska block into its header and the sizes of its laced
 * frames. One parameterised test feeds it blocks of the four lacing kinds, well formed and broken,
 * and compares sizes and the extent of the frame data; a second test covers the header fields
 * alone. The caller owns the size list and may reuse it from block to block, so the tests also
 * check what is left in it.
 */
#include "matroska/block.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/ebml_writer.hpp"

namespace matroska {
namespace {

using namespace ebml_writer;

struct lacing_case {
    const char* name;
    bytes block;  // track number, timecode, flags, lace header, frames
    std::optional<std::vector<std::uint64_t>> sizes;  // nothing: the block is passed over
};
// gtest prints a parameter through this function when it finds one; otherwise it would dump the
// struct's raw bytes.
void PrintTo(const lacing_case& c, std::ostream* out) { *out << c.name; }

class block_lacing : public ::testing::TestWithParam<lacing_case> {};

TEST_P(block_lacing, gives_frame_sizes_inside_the_block) {
    const lacing_case& c = GetParam();
    // The old entries must vanish in every case: replaced when the block is read, cleared when it
    // is refused.
    std::vector<std::uint64_t> frame_sizes{99, 98};  // left over from an earlier block
    const auto layout = read_block(span_of(c.block), true, frame_sizes);
    ASSERT_EQ(layout.has_value(), c.sizes.has_value());
    if (!layout) {
        EXPECT_TRUE(frame_sizes.empty());
        return;
    }
    EXPECT_EQ(frame_sizes, *c.sizes);
    std::uint64_t total = 0;
    for (const auto size : *c.sizes) total += size;
    // Not an equality, because fixed lacing may leave bytes over: 10 bytes in three frames give 3
    // each, and the last byte belongs to none.
    EXPECT_LE(total, layout->frame_data.size());
    // Comparing addresses shows that frame_data is a view into the block that runs to its very
    // end, not a copy. It therefore lives only as long as the block's bytes.
    EXPECT_EQ(layout->frame_data.data() + layout->frame_data.size(),
              c.block.data() + c.block.size());
}

// 0x81 is track 1 as a one-byte variable-length number, followed by a signed 16-bit timecode and
// the flags. Lacing sits in flag bits 0x06, which are clear here.
const bytes header_no_lacing = raw({0x81, 0x00, 0x0A, 0x80});
// Xiph lacing. The first byte after the header is the frame count less one, and a size is the sum
// of bytes up to the first that is not 255. So 02 FF 0A 14 means three frames: 255 + 10 = 265,
// then 20, and the last takes what remains of 300, which is 15. A size of exactly 255 needs a
// closing 0.
const bytes header_xiph = raw({0x81, 0x00, 0x00, 0x82});
// Fixed lacing stores no sizes, just the count less one: 03 with 100 bytes gives four frames of
// 25.
const bytes header_fixed = raw({0x81, 0x00, 0x00, 0x84});
// EBML lacing. The first size is a plain variable-length number and later ones are signed
// differences, stored with a bias of 63 for one byte and 8191 for two. 8A is 10; C1 holds 65, so
// 65 - 63 = +2 gives 12; the last of 30 bytes is 8. In 5F FE, 8190 - 8191 = -1. After a size of 1,
// BD means -2, and the negative result refuses the block.
const bytes header_ebml = raw({0x81, 0x00, 0x00, 0x86});

// The broken cases cut the block at each successive part of the header and lace sizes, or let the
// sizes add up to more than the data. Filling the data exactly is still valid and leaves a last
// frame of size 0.
INSTANTIATE_TEST_SUITE_P(
    schemes, block_lacing,
    ::testing::Values(
        lacing_case{"unlaced_is_one_frame", cat(header_no_lacing, repeat(7, 7)),
                    std::vector<std::uint64_t>{7}},
        lacing_case{"unlaced_empty_frame", header_no_lacing, std::vector<std::uint64_t>{0}},
        lacing_case{"xiph_255_then_10_then_20",
                    cat(header_xiph, raw({0x02, 0xFF, 0x0A, 0x14}), repeat(1, 300)),
                    std::vector<std::uint64_t>{265, 20, 15}},
        lacing_case{"xiph_255_is_255_then_0", cat(header_xiph, raw({0x01, 0xFF, 0x00}), repeat(1, 256)),
                    std::vector<std::uint64_t>{255, 1}},
        lacing_case{"fixed_four_of_25", cat(header_fixed, raw({0x03}), repeat(1, 100)),
                    std::vector<std::uint64_t>{25, 25, 25, 25}},
        lacing_case{"fixed_remainder_belongs_to_none", cat(header_fixed, raw({0x02}), repeat(1, 10)),
                    std::vector<std::uint64_t>{3, 3, 3}},
        lacing_case{"ebml_10_then_plus_2", cat(header_ebml, raw({0x02, 0x8A, 0xC1}), repeat(1, 30)),
                    std::vector<std::uint64_t>{10, 12, 8}},
        lacing_case{"ebml_difference_after_zero", cat(header_ebml, raw({0x02, 0x80, 0xC4}), repeat(1, 9)),
                    std::vector<std::uint64_t>{0, 5, 4}},
        lacing_case{"ebml_two_byte_difference",
                    cat(header_ebml, raw({0x02, 0x8A, 0x5F, 0xFE}), repeat(1, 20)),
                    std::vector<std::uint64_t>{10, 9, 1}},
        lacing_case{"sizes_filling_the_block_leave_an_empty_last",
                    cat(header_xiph, raw({0x01, 0x05}), repeat(1, 5)),
                    std::vector<std::uint64_t>{5, 0}},
        lacing_case{"no_track_number", {}, std::nullopt},
        lacing_case{"track_number_cut", raw({0x40}), std::nullopt},
        lacing_case{"timecode_cut", raw({0x81, 0x00}), std::nullopt},
        lacing_case{"flags_missing", raw({0x81, 0x00, 0x00}), std::nullopt},
        lacing_case{"lace_count_missing", header_xiph, std::nullopt},
        lacing_case{"fixed_lace_count_missing", header_fixed, std::nullopt},
        lacing_case{"xiph_sizes_run_past", cat(header_xiph, raw({0x02, 0x05, 0xFF})), std::nullopt},
        lacing_case{"xiph_sum_exceeds_data", cat(header_xiph, raw({0x02, 0x05, 0x06}), repeat(1, 10)),
                    std::nullopt},
        lacing_case{"ebml_first_size_cut", cat(header_ebml, raw({0x01, 0x40})), std::nullopt},
        lacing_case{"ebml_difference_cut", cat(header_ebml, raw({0x02, 0x85})), std::nullopt},
        lacing_case{"ebml_difference_of_three_bytes",
                    cat(header_ebml, raw({0x02, 0x85, 0x20, 0x00, 0x00}), repeat(1, 40)), std::nullopt},
        lacing_case{"ebml_negative_size", cat(header_ebml, raw({0x02, 0x81, 0xBD}), repeat(1, 10)),
                    std::nullopt},
        lacing_case{"ebml_sum_exceeds_data", cat(header_ebml, raw({0x01, 0x8B}), repeat(1, 10)),
                    std::nullopt},
        lacing_case{"ebml_first_size_far_past_data",
                    cat(header_ebml, raw({0x02, 0x01, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                        raw({0x7F, 0xFF}), repeat(1, 10)),
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(read_block, reads_header_fields) {
    struct {
        const char* name;
        bytes block;
        // The flag byte 0x89 appears with both values: bit 0x08 makes a block invisible in either
        // kind, while bit 0x01 means discardable in a SimpleBlock only.
        bool simple_block;
        block_header expected;
    } const cases[] = {
        {"plain_simple_block", cat(header_no_lacing, repeat(0, 7)), true, {1, 10, false, false}},
        {"flags_89_on_simple_block", raw({0x81, 0x00, 0x0A, 0x89}), true, {1, 10, true, true}},
        {"flags_89_on_block", raw({0x81, 0x00, 0x0A, 0x89}), false, {1, 10, true, false}},
        {"negative_timecode", raw({0x82, 0xFF, 0xF6, 0x00}), true, {2, -10, false, false}},
        {"two_byte_track_number", raw({0x40, 0x81, 0x7F, 0xFF, 0x00}), true, {129, 32767, false, false}},
    };
    // Timecodes are signed, so FF F6 is -10 and 7F FF the largest, 32767. The track number 40 81
    // takes two bytes: without its length marker it is 0x81, or 129.
    for (const auto& c : cases) {
        std::vector<std::uint64_t> frame_sizes;
        const auto layout = read_block(span_of(c.block), c.simple_block, frame_sizes);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(layout->header.track_number, c.expected.track_number) << c.name;
        EXPECT_EQ(layout->header.timecode, c.expected.timecode) << c.name;
        EXPECT_EQ(layout->header.invisible, c.expected.invisible) << c.name;
        EXPECT_EQ(layout->header.discardable, c.expected.discardable) << c.name;
        // No case here is laced, so the single size is all that follows the header, which is 0 for
        // blocks that end at their flags.
        EXPECT_EQ(frame_sizes, std::vector<std::uint64_t>{layout->frame_data.size()}) << c.name;
    }
}

}  // namespace
}  // namespace matroska
