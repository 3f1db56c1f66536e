#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cuesift {

// The matched bytes of a subtitle text.
struct match_span {
    std::uint64_t position = 0;
    std::uint64_t length = 0;
};

// Empty: the text does not match.
using match_result = std::optional<match_span>;

// Decides whether a subtitle text matches the run's pattern, and where.
class matcher {
public:
    virtual ~matcher() = default;
    virtual match_result match(std::string_view text) const = 0;
};

}  // namespace cuesift
