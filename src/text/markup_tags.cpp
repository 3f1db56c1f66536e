#include "text/markup_tags.hpp"

#include <cstring>

namespace cuesift {

void append_without_markup_tags(std::string_view text, std::string& out) {
    const char* const end = text.data() + text.size();
    const char* kept = text.data();  // the start of the bytes not yet appended
    const char* from = kept;
    while (from != end) {
        const auto* open = static_cast<const char*>(std::memchr(from, '<', static_cast<std::size_t>(end - from)));
        if (!open) break;
        const char* close = open + 1;
        while (close != end && *close != '>' && *close != '\n' && *close != '\r') ++close;
        if (close != end && *close == '>') {
            out.append(kept, open);
            kept = from = close + 1;
        } else {
            // No '>' before the line ends: no '<' before that point opens a tag either.
            from = close;
        }
    }
    out.append(kept, end);
}

}  // namespace cuesift
