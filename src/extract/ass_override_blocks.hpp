#pragma once

#include <string>
#include <string_view>

namespace cuesift {

// Appends to `out` (which must not hold `text`) the text without its override blocks: each `{`
// up to the first `}` after it, or, when a p1 comes before that `}` and a p0} comes after the p1,
// up to the last p0} (a drawing with its opening and closing blocks). A `{` with no `}` after it
// stays. Nothing spans a CR or LF: each line is cleaned on its own. One pass over the text,
// however the blocks nest or fail to close.
void append_without_override_blocks(std::string_view text, std::string& out);

}  // namespace cuesift
