/*
 * Lets an explicit mode settle the matter; only automatic falls through to the terminal and
 * NO_COLOR, whose empty value counts as unset.
 */
#include "output/color_choice.hpp"

namespace cuesift {

bool colors_wanted(color_mode mode, bool terminal, const char* no_color) {
    switch (mode) {
        case color_mode::always: return true;
        case color_mode::never: return false;
        case color_mode::automatic: break;
    }
    const bool no_color_set = no_color != nullptr && *no_color != '\0';
    return terminal && !no_color_set;
}

}  // namespace cuesift
