#include "output/visible_controls.hpp"

#include <algorithm>

namespace cuesift {
namespace {

constexpr char delete_byte = 0x7F;

bool is_control(char c) {
    return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == delete_byte;
}

}  // namespace

void append_shown(std::string& out, std::string_view text, bool visible_controls) {
    if (!visible_controls) {
        out += text;
        return;
    }
    auto from = text.begin();
    while (true) {
        const auto control = std::find_if(from, text.end(), is_control);
        out.append(from, control);
        if (control == text.end()) return;
        out += '^';
        // Caret notation: the byte with bit 6 flipped, so 0x1B gives '[' and 0x7F gives '?'.
        out += static_cast<char>(*control ^ 0x40);
        from = control + 1;
    }
}

}  // namespace cuesift
