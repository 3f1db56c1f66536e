/*
 * Escapes the pattern first, then leaves compiling and matching to regex_matcher.
 */
#include "search/plain_matcher.hpp"

#include "text/escape_literal.hpp"

namespace cuesift {

plain_matcher::plain_matcher(std::string_view pattern, regex_options options)
    : regex_matcher(escape_literal(pattern), options) {}

}  // namespace cuesift
