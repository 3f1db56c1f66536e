#pragma once

// The regular expression the override-block scan replaced, kept as the definition the scan must
// reproduce byte for byte. It rescans to the line's end for every unclosed drawing, so only tests
// and fuzzing run it.

#include <string>
#include <string_view>

#include "text/regex.hpp"

namespace cuesift::fuzzing {

inline std::string remove_override_blocks_by_pattern(std::string_view text) {
    static const regex pattern("\\{.*?(p1.*p0|)\\}");
    return pattern.replace_all(text, "");
}

}  // namespace cuesift::fuzzing
