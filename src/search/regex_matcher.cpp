#include "search/regex_matcher.hpp"

namespace cuesift {

regex_matcher::regex_matcher(std::string_view pattern, bool ignore_case)
    : regex(pattern, ignore_case) {}

match_result regex_matcher::match(std::string_view text) const {
    const std::optional<regex_span> found = regex.find(text);
    if (!found) return std::nullopt;
    return match_span{found->position, found->length};
}

}  // namespace cuesift
