#pragma once

#include <string_view>

#include "search/matcher.hpp"
#include "text/regex.hpp"

namespace cuesift {

// Matches texts against a regular expression given by the user (--regexp).
class regex_matcher : public matcher {
public:
    // Throws std::runtime_error with the engine's description when the pattern does not compile.
    regex_matcher(std::string_view pattern, regex_options options);

    // The first match, leftmost, as the engine's rules pick it; an empty match counts.
    match_result match(std::string_view text) const override;

private:
    cuesift::regex regex;
};

}  // namespace cuesift
