/*
 * Asks the wrapped matcher and swaps the outcome, dropping its span, since a rejected text has no
 * matched bytes to point at.
 */
#include "search/invert_matcher.hpp"

#include <utility>

namespace cuesift {

invert_matcher::invert_matcher(std::shared_ptr<const matcher> inner) : inner(std::move(inner)) {}

match_result invert_matcher::match(std::string_view text) const {
    if (inner->match(text)) return std::nullopt;
    return match_span{0, 0};
}

}  // namespace cuesift
