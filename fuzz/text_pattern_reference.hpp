#pragma once

// The regular expressions the markup-tag and line-break scans replaced, kept as the definitions
// the scans must reproduce byte for byte. Only tests and fuzzing run them.

#include <string>
#include <string_view>

#include "text/regex.hpp"

namespace cuesift::fuzzing {

inline std::string remove_markup_tags_by_pattern(std::string_view text) {
    static const regex pattern("<.*?>");
    return pattern.replace_all(text, "");
}

inline std::string spaces_for_line_breaks_by_pattern(std::string_view text) {
    // The CR and LF bytes themselves, which the engine reads like the escapes \r and \n.
    static const regex pattern(" ?\r?\n");
    return pattern.replace_all(text, " ");
}

}  // namespace cuesift::fuzzing
