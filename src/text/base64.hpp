#pragma once

#include <string>
#include <string_view>

namespace cuesift {

// The standard base64 alphabet (RFC 4648, section 4) with padding.
std::string base64(std::string_view bytes);

}  // namespace cuesift
