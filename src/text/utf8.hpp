#pragma once

#include <string_view>

namespace cuesift {

// Whether the bytes are well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing
// past U+10FFFF, no cut sequence.
bool is_valid_utf8(std::string_view bytes) noexcept;

}  // namespace cuesift
