#pragma once

namespace cuesift {

// The --color setting.
enum class color_mode { automatic, always, never };

// Whether matches are coloured: always or never as asked; automatically, on a terminal unless
// NO_COLOR is set to something (`no_color`: its value, null when it is not set).
bool colors_wanted(color_mode mode, bool terminal, const char* no_color);

}  // namespace cuesift
