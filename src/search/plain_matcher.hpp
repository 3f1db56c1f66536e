#pragma once

#include <string_view>

#include "search/regex_matcher.hpp"

namespace cuesift {

// Matches texts against the user's pattern taken literally, byte for byte (character for
// character with regex_options::unicode).
class plain_matcher : public regex_matcher {
public:
    plain_matcher(std::string_view pattern, regex_options options);
};

}  // namespace cuesift
