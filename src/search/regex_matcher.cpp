/*
 * Compiles the pattern once, at construction, and turns the span the engine finds into a
 * match_span for each text.
 */
#include "search/regex_matcher.hpp"

namespace cuesift {

regex_matcher::regex_matcher(std::string_view pattern, regex_options options)
    : regex(pattern, options) {}

match_result regex_matcher::match(std::string_view text) const {
    const std::optional<regex_span> found = regex.find(text);
    if (!found) return std::nullopt;
    return match_span{found->position, found->length};
}

}  // namespace cuesift
