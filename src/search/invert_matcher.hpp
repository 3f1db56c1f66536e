#pragma once

#include <memory>
#include <string_view>

#include "search/matcher.hpp"

namespace cuesift {

// Reverses another matcher's verdict (--invert-match): a text it rejects matches with an empty
// span at its start, a text it accepts does not match.
class invert_matcher : public matcher {
public:
    explicit invert_matcher(std::shared_ptr<const matcher> inner);

    match_result match(std::string_view text) const override;

private:
    std::shared_ptr<const matcher> inner;
};

}  // namespace cuesift
