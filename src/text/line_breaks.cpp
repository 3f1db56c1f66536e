#include "text/line_breaks.hpp"

#include <cstring>

namespace cuesift {

void spaces_for_line_breaks(std::string& text) noexcept {
    // Read at `read`, written at `write`: a break is never shorter than its space, so the writing
    // never overtakes the reading. Bytes before `read` may be rewritten already, so a break looks
    // back no further than the end of the one before it.
    char* const start = text.data();
    char* const end = start + text.size();
    char* read = start;
    char* write = start;
    while (read != end) {
        auto* lf = static_cast<char*>(std::memchr(read, '\n', static_cast<std::size_t>(end - read)));
        if (!lf) break;
        char* from = lf;
        if (from != read && from[-1] == '\r') --from;
        if (from != read && from[-1] == ' ') --from;
        const auto kept = static_cast<std::size_t>(from - read);
        std::memmove(write, read, kept);
        write += kept;
        *write++ = ' ';
        read = lf + 1;
    }
    const auto rest = static_cast<std::size_t>(end - read);
    std::memmove(write, read, rest);
    text.resize(static_cast<std::size_t>(write - start) + rest);
}

}  // namespace cuesift
