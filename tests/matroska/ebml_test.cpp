/*
 * Checks the lowest reading layer: variable-length integers, element headers, values and the walk
 * over children. The integer and header readers take a span by reference and advance it past what
 * they consumed; on failure they return nothing and leave it as it was, which the parameterised
 * tests check by comparing sizes. Those tests run tables of raw bytes, while the later ones work
 * mainly on elements that are already read.
 */
#include "matroska/ebml.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/ebml_writer.hpp"

namespace matroska {
namespace {

using namespace ebml_writer;

struct vint_case {
    const char* name;
    bytes input;
    std::optional<std::uint64_t> sized;   // marker cleared
    std::optional<std::uint64_t> as_id;   // read_element_id
    std::uint64_t consumed;               // by the size read
};
void PrintTo(const vint_case& c, std::ostream* out) { *out << c.name; }

class vint_read : public ::testing::TestWithParam<vint_case> {};

// The two reads use separate spans because a successful read shortens the one it is given.
TEST_P(vint_read, reads_sizes_and_ids_and_leaves_the_span_on_failure) {
    const vint_case& c = GetParam();
    byte_span span = span_of(c.input);
    EXPECT_EQ(read_vint(span, true), c.sized);
    EXPECT_EQ(c.input.size() - span.size(), c.sized ? c.consumed : 0u);

    byte_span id_span = span_of(c.input);
    const auto id = read_element_id(id_span);
    EXPECT_EQ(id ? std::optional<std::uint64_t>(*id) : std::nullopt, c.as_id);
    if (!id) {
        EXPECT_EQ(id_span.size(), c.input.size());
    }
}

// The first set bit of the first byte gives the length: 0x81 is one byte, 0x40 0x02 is two. As
// sizes they lose that marker bit and give 1 and 2; as IDs they keep it and give 0x81 and 0x4002.
// Sizes may take eight bytes but IDs no more than four, so the five bytes starting with 0x08 are
// the size 1 and no ID. Eight bytes with every value bit set come back as a plain number here;
// read_element is what treats such a size as unknown.
INSTANTIATE_TEST_SUITE_P(
    edges, vint_read,
    ::testing::Values(
        vint_case{"empty", {}, std::nullopt, std::nullopt, 0},
        vint_case{"one_byte", raw({0x81}), 1, 0x81, 1},
        vint_case{"two_bytes", raw({0x40, 0x02}), 2, 0x4002, 2},
        vint_case{"eight_bytes_zero", raw({0x01, 0, 0, 0, 0, 0, 0, 0}), 0, std::nullopt, 8},
        vint_case{"eight_bytes_all_value_bits", raw({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                  0x00FFFFFFFFFFFFFF, std::nullopt, 8},
        vint_case{"first_byte_zero_is_length_nine", raw({0x00, 0x81, 0, 0, 0, 0, 0, 0, 0}),
                  std::nullopt, std::nullopt, 0},
        vint_case{"four_byte_id", raw({0x10, 0x2, 0x3, 0x4}), 0x00020304, 0x10020304, 4},
        vint_case{"five_byte_id_is_invalid", raw({0x08, 0, 0, 0, 1}), 1, std::nullopt, 5},
        vint_case{"cut_short", raw({0x40}), std::nullopt, std::nullopt, 0},
        vint_case{"trailing_bytes_left", raw({0x82, 0x99}), 2, 0x82, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(read_vint, keeps_the_marker_when_asked) {
    const bytes input = raw({0x40, 0x02});
    byte_span span = span_of(input);
    EXPECT_EQ(read_vint(span, false), 0x4002u);
}

struct signed_case {
    const char* name;
    bytes input;
    std::optional<std::int16_t> expected;
};
void PrintTo(const signed_case& c, std::ostream* out) { *out << c.name; }

class signed_vint_read : public ::testing::TestWithParam<signed_case> {};

TEST_P(signed_vint_read, subtracts_the_bias) {
    const signed_case& c = GetParam();
    byte_span span = span_of(c.input);
    EXPECT_EQ(read_signed_vint(span), c.expected);
    if (!c.expected) {
        EXPECT_EQ(span.size(), c.input.size());
    }
}

// The bias is half the value range less one: 63 for one byte, 8191 for two. So 0xBF holds 63 and
// gives 0, 0xFF holds 127 and gives 64, and 0x40 0x00 gives -8191. The three bytes 0x3F 0xFF 0xFF
// would give 1048576, more than an int16 can hold.
INSTANTIATE_TEST_SUITE_P(
    edges, signed_vint_read,
    ::testing::Values(signed_case{"zero_in_one_byte", raw({0xBF}), 0},
                      signed_case{"lowest_one_byte", raw({0x80}), -63},
                      signed_case{"highest_one_byte", raw({0xFF}), 64},
                      signed_case{"zero_in_two_bytes", raw({0x5F, 0xFF}), 0},
                      signed_case{"lowest_two_bytes", raw({0x40, 0x00}), -8191},
                      signed_case{"highest_two_bytes", raw({0x7F, 0xFF}), 8192},
                      signed_case{"three_bytes_refused", raw({0x3F, 0xFF, 0xFF}), std::nullopt},
                      signed_case{"two_bytes_cut_short", raw({0x5F}), std::nullopt},
                      signed_case{"empty", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// data_size is what remains after the cut to the parent, not the size stored; left_after is what
// the span still holds for the next sibling.
struct element_case {
    const char* name;
    bytes input;
    std::optional<std::uint32_t> id;  // nothing: the header cannot be read
    std::uint64_t data_size;
    std::uint64_t left_after;
};
void PrintTo(const element_case& c, std::ostream* out) { *out << c.name; }

class element_read : public ::testing::TestWithParam<element_case> {};

TEST_P(element_read, reads_the_header_and_cuts_to_the_parent) {
    const element_case& c = GetParam();
    byte_span span = span_of(c.input);
    const auto read = read_element(span);
    ASSERT_EQ(read.has_value(), c.id.has_value());
    if (!read) {
        // A readable ID without a readable size must not be consumed either.
        EXPECT_EQ(span.size(), c.input.size());
        return;
    }
    EXPECT_EQ(read->id, *c.id);
    EXPECT_EQ(read->data.size(), c.data_size);
    EXPECT_EQ(span.size(), c.left_after);
    // The data never reaches past the bytes given.
    EXPECT_LE(read->data.data() + read->data.size(), c.input.data() + c.input.size());
}

// A size whose value bits are all set means unknown and takes the rest of the parent. In one byte
// that is 127, which leaves 126 as the largest size it can state: from 200 bytes it takes 126 and
// leaves 74. A stored size of 100 with two bytes present is cut to 2 without an error.
INSTANTIATE_TEST_SUITE_P(
    edges, element_read,
    ::testing::Values(
        element_case{"simple", cat(uint_element(0xE7, 5), raw({0xAA})), 0xE7, 1, 1},
        element_case{"four_byte_id_eight_byte_size",
                     element_sized(0x1F43B675, 8, raw({1, 2, 3})), 0x1F43B675, 3, 0},
        element_case{"claims_more_than_parent", element_claiming(0xA3, 100, 1, raw({1, 2})), 0xA3,
                     2, 0},
        element_case{"unknown_size_in_eight_bytes_takes_the_rest",
                     element_unknown(0x1F43B675, 8, repeat(0x42, 300)), 0x1F43B675, 300, 0},
        element_case{"unknown_size_in_one_byte_takes_the_rest",
                     element_unknown(0xA3, 1, repeat(0x42, 200)), 0xA3, 200, 0},
        element_case{"unknown_size_in_two_bytes_takes_the_rest",
                     element_unknown(0xA3, 2, repeat(0x42, 20000)), 0xA3, 20000, 0},
        element_case{"largest_known_size_in_one_byte_is_126",
                     element_claiming(0xA3, 126, 1, repeat(0x42, 200)), 0xA3, 126, 74},
        element_case{"empty", {}, std::nullopt, 0, 0},
        element_case{"ends_after_id", raw({0x1A, 0x45, 0xDF, 0xA3}), std::nullopt, 0, 0},
        element_case{"size_runs_past_span", raw({0xA3, 0x40}), std::nullopt, 0, 0},
        element_case{"id_of_five_bytes", raw({0x08, 1, 2, 3, 4, 0x80}), std::nullopt, 0, 0},
        element_case{"size_of_nine_bytes", raw({0xA3, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}),
                     std::nullopt, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// No data reads as 0, and a ninth byte of zero in front leaves the value of the other eight
// unchanged.
TEST(uint_value, reads_big_endian_of_any_width) {
    struct {
        bytes data;
        std::uint64_t expected;
    } const cases[] = {
        {raw({0x04}), 4},
        {raw({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}), 0x0102030405060708},
        {{}, 0},
        {raw({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}), 0x0102030405060708},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uint_value(matroska::element{0xE7, span_of(c.data)}), c.expected) << c.data.size();
    }
}

// Zero bytes are kept here; a caller that wants them dropped, as for the DocType, has to do so
// itself.
TEST(string_value, keeps_every_byte) {
    const bytes data = raw({'a', 0, 'b', 0});
    EXPECT_EQ(string_value(matroska::element{0x86, span_of(data)}), std::string("a\0b\0", 4));
}

TEST(children, walks_in_order_and_stops_at_an_unreadable_child) {
    // The last three bytes start with 0x00, which cannot begin an ID, so the walk ends there
    // without an error and the three values before it are kept.
    const bytes data = element_of(0xAE, uint_element(0xD7, 1), uint_element(0x83, 2),
                                  uint_element(0xD7, 3), raw({0x00, 0x81, 0x00}));
    byte_span span = span_of(data);
    const matroska::element parent = *read_element(span);
    std::vector<std::uint64_t> values;
    for (const matroska::element& child : children(parent)) values.push_back(uint_value(child));
    EXPECT_EQ(values, (std::vector<std::uint64_t>{1, 2, 3}));

    // Takes the first match, 1, and not the later 3 under the same ID.
    const auto first = find_child(parent, 0xD7);
    ASSERT_TRUE(first);
    EXPECT_EQ(uint_value(*first), 1u);
    EXPECT_FALSE(find_child(parent, 0x86));
    // The substitute is a Void with no data, so it can be walked or read as 0 without testing for
    // absence.
    const matroska::element empty = find_child_or_empty(parent, 0x86);
    EXPECT_EQ(empty.id, void_id);
    EXPECT_TRUE(empty.data.empty());
    EXPECT_EQ(children(empty).begin(), children(empty).end());
}

}  // namespace
}  // namespace matroska
