#pragma once

#include <string>

#include "matching/matcher.hpp"

namespace matroska {
class frame;
}

namespace cuesift {

// What the search does with each matching subtitle of one file.
class action {
public:
    virtual ~action() = default;
    virtual void apply(std::string text, const matroska::frame& frame, match_span span) = 0;
};

}  // namespace cuesift
