#pragma once

#include <string>
#include <string_view>

namespace cuesift {

// `text` appended to `out` without its HTML-like tags: each stretch from a '<' to the first '>'
// after it on the same line (no CR or LF between), taken left to right; a '<' with no '>' before
// the line ends stays, as does everything else. One pass, whatever the text holds.
void append_without_markup_tags(std::string_view text, std::string& out);

}  // namespace cuesift
