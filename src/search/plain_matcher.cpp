#include "search/plain_matcher.hpp"

#include "text/escape_literal.hpp"

namespace cuesift {

plain_matcher::plain_matcher(std::string_view pattern, bool ignore_case)
    : regex_matcher(escape_literal(pattern), ignore_case) {}

}  // namespace cuesift
