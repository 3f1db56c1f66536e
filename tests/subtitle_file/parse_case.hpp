#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "subtitle_file/parsed_subtitles.hpp"

namespace subtitle_file::testing {

// A cue as a test writes it: times in milliseconds and its payload.
struct cue_row {
    std::int64_t start_ms;
    std::int64_t end_ms;
    std::string payload;
    bool operator==(const cue_row&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const cue_row& row) {
    return out << "{" << row.start_ms << ", " << row.end_ms << ", \"" << row.payload << "\"}";
}

inline std::vector<cue_row> rows_of(const parsed_subtitles& parsed) {
    std::vector<cue_row> rows;
    std::string joined;
    for (const cue& c : parsed.cues.cues()) {
        rows.push_back({std::chrono::duration_cast<std::chrono::milliseconds>(c.start).count(),
                        std::chrono::duration_cast<std::chrono::milliseconds>(c.end).count(),
                        std::string(cue_payload(parsed, c, joined))});
    }
    return rows;
}

// One file's text, of a kind, and the cues and count of passed-over blocks it must give.
struct parse_case {
    const char* name;
    subtitle_format format;
    std::string text;
    std::vector<cue_row> cues;
    std::uint64_t passed_over = 0;
};

inline void PrintTo(const parse_case& c, std::ostream* out) { *out << c.name; }

inline std::string case_name(const ::testing::TestParamInfo<parse_case>& info) { return info.param.name; }

}  // namespace subtitle_file::testing

namespace subtitle_file {

// Each parser's table of cases is one instantiation of this suite.
class subtitle_parse : public ::testing::TestWithParam<testing::parse_case> {};

}  // namespace subtitle_file::testing
