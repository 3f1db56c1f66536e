#pragma once

// The table every extractor's cases are rows of: each extractor's test instantiates `extracted`
// with its codec's rows (rows_of), and subtitle_text_extractor_test.cpp reads every row through
// the extractor the factory gives for the codec.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "extract/subtitle_text_extractor.hpp"
#include "file/byte_span.hpp"

namespace cuesift::testing {

// One payload and the exact text its extractor must give.
struct extract_case {
    const char* name;
    std::string payload;
    std::string expected;
};

// A row of the table: a case and the codec whose extractor reads it.
struct codec_case {
    std::string_view codec_id;
    extract_case row;
};

// Failures show the row's name; the strings themselves are shown by the failed comparison.
inline void PrintTo(const codec_case& c, std::ostream* out) { *out << c.codec_id << " " << c.row.name; }

class extracted : public ::testing::TestWithParam<codec_case> {};

// One codec's rows, for INSTANTIATE_TEST_SUITE_P(..., extracted, rows_of(...), row_name).
inline auto rows_of(std::string_view codec_id, std::initializer_list<extract_case> rows) {
    std::vector<codec_case> cases;
    for (const extract_case& row : rows) cases.push_back({codec_id, row});
    return ::testing::ValuesIn(cases);
}

inline std::string row_name(const ::testing::TestParamInfo<codec_case>& info) {
    return info.param.row.name;
}

inline cuesift::byte_span span_of(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The text `extract` leaves in a string that held an earlier frame's longer text, as the search's
// one string does: whatever was there must be gone.
inline std::string extract_text(const subtitle_text_extractor& extractor,
                                cuesift::byte_span payload) {
    std::string text = "the text of an earlier frame, longer than most of those that follow";
    extractor.extract(payload, text);
    return text;
}

// Cases too large to print: a failure shows the sizes, not the megabytes.
inline void expect_large_texts(std::string_view codec_id, const std::vector<extract_case>& cases) {
    const auto extractor = make_subtitle_text_extractor(codec_id);
    ASSERT_NE(extractor, nullptr);
    for (const extract_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = extract_text(*extractor, span_of(c.payload));
        EXPECT_EQ(text.size(), c.expected.size());
        EXPECT_TRUE(text == c.expected);
    }
}

inline std::string repeat(std::string_view unit, std::size_t count) {
    std::string out;
    out.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) out.append(unit);
    return out;
}

// How many copies of `unit` make a payload of at least one megabyte.
inline std::size_t copies_for_a_megabyte(std::string_view unit) {
    return (std::size_t{1} << 20) / unit.size() + 1;
}

}  // namespace cuesift::testing
