#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace cuesift {

// The matched bytes of a subtitle text.
struct match_span {
    std::uint64_t position = 0;
    std::uint64_t length = 0;
    friend bool operator==(const match_span&, const match_span&) = default;
};

// The bytes of `text` that the span covers; throws std::out_of_range when it reaches outside.
inline std::string_view matched_bytes(std::string_view text, const match_span& span) {
    if (span.position > text.size() || span.length > text.size() - span.position) {
        throw std::out_of_range("match span outside the subtitle text");
    }
    return text.substr(static_cast<std::size_t>(span.position), static_cast<std::size_t>(span.length));
}

// Empty: the text does not match.
using match_result = std::optional<match_span>;

// Decides whether a subtitle text matches the run's pattern, and where.
class matcher {
public:
    virtual ~matcher() = default;
    virtual match_result match(std::string_view text) const = 0;
};

}  // namespace cuesift
