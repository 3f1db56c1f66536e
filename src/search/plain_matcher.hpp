#pragma once

#include <string_view>

#include "search/regex_matcher.hpp"

namespace cuesift {

// Matches texts against the user's pattern taken literally, byte for byte.
class plain_matcher : public regex_matcher {
public:
    plain_matcher(std::string_view pattern, bool ignore_case);
};

}  // namespace cuesift
