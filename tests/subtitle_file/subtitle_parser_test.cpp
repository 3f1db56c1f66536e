#include "subtitle_file/subtitle_parser.hpp"

#include <gtest/gtest.h>

#include "subtitle_file/parse_case.hpp"

namespace subtitle_file {
namespace {

using testing::rows_of;

// The tables are in the tests of each kind's parser.
TEST_P(subtitle_parse, gives_the_cues_mkvmerge_stores) {
    const testing::parse_case& c = GetParam();
    const parsed_subtitles parsed = parse_subtitles(c.format, c.text);
    EXPECT_EQ(rows_of(parsed), c.cues);
    EXPECT_EQ(parsed.passed_over, c.passed_over);
}

}  // namespace
}  // namespace subtitle_file
