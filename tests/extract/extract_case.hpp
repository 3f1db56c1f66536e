#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "extract/subtitle_text_extractor.hpp"
#include "file/byte_span.hpp"

namespace cuesift::testing {

// One payload and the exact text its extractor must give.
struct extract_case {
    const char* name;
    std::string payload;
    std::string expected;
};

// Failures show the case's name; the strings themselves are shown by the failed comparison.
inline void PrintTo(const extract_case& c, std::ostream* out) { *out << c.name; }

inline std::string case_name(const extract_case& c) { return c.name; }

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
