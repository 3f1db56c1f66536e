#pragma once

#include <string>
#include <string_view>

namespace cuesift {

// The regular expression that matches exactly the bytes of `pattern`, read as bytes or as UTF-8
// characters: ASCII letters and digits and bytes from 0x80 on are kept, every other byte gets a
// backslash before it.
std::string escape_literal(std::string_view pattern);

}  // namespace cuesift
