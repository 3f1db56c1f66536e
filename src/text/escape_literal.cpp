#include "text/escape_literal.hpp"

namespace cuesift {
namespace {

// The classic locale's alphanumeric test, spelled out so no locale can change it.
bool is_ascii_alphanumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string escape_literal(std::string_view pattern) {
    std::string expression;
    expression.reserve(pattern.size() * 2);
    for (char c : pattern) {
        // Bytes from 0x80 on are never special; a backslash before one would cut a UTF-8
        // character in two, which a pattern read as characters rejects.
        const bool ascii = static_cast<unsigned char>(c) < 0x80;
        if (ascii && !is_ascii_alphanumeric(c)) expression.push_back('\\');
        expression.push_back(c);
    }
    return expression;
}

}  // namespace cuesift
