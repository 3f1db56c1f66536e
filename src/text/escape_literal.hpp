#pragma once

#include <string>
#include <string_view>

namespace cuesift {

// The regular expression that matches exactly the bytes of `pattern`: ASCII letters and digits
// are kept, every other byte (bytes from 0x80 on included) gets a backslash before it.
std::string escape_literal(std::string_view pattern);

}  // namespace cuesift
