#pragma once

#include <string>
#include <string_view>

namespace cuesift {

// Appends `text` as it is, or with `visible_controls` (for a terminal) with the control bytes a
// terminal would obey rather than show (C0 but TAB, and DEL) in caret notation: ESC as "^[", CR as
// "^M", LF as "^J", DEL as "^?". A subtitle or a file name then cannot move the cursor, retitle
// the window or clear the screen. Every other byte, UTF-8 included, is appended as it is.
void append_shown(std::string& out, std::string_view text, bool visible_controls);

}  // namespace cuesift
