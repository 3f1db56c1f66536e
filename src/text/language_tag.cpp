/*
 * Brings language tags to one spelling and matches ranges against them. A tag is lowered, its
 * primary language is looked up in the ISO 639-2 table, and the remaining subtags are put back;
 * range matching is a plain prefix comparison, so both sides must be canonical already.
 */
#include "text/language_tag.hpp"

#include "text/language_codes.hpp"

namespace cuesift {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Most languages have no bibliographic code, some no two-letter one: an empty code names none.
std::string_view terminology_code(std::string_view primary) {
    // Also keeps an empty primary, as in "-x", from matching a language's missing code.
    if (primary.size() != 2 && primary.size() != 3) return primary;
    for (const language_codes& language : iso_639_2_languages()) {
        const std::string_view other =
            primary.size() == 2 ? language.two_letter : language.bibliographic;
        if (primary == other) return language.terminology;
    }
    return primary;
}

}  // namespace

std::string canonical_language_tag(std::string_view tag) {
    std::string lowered;
    lowered.reserve(tag.size());
    for (const char c : tag) lowered += lower(c);
    const std::size_t dash = lowered.find('-');
    const std::string_view primary = std::string_view(lowered).substr(0, dash);
    std::string canonical(terminology_code(primary));
    if (dash != std::string::npos) canonical += std::string_view(lowered).substr(dash);
    return canonical;
}

bool language_range_chooses(std::string_view canonical_range, std::string_view canonical_tag) {
    if (!canonical_tag.starts_with(canonical_range)) return false;
    // The prefix must end at a subtag boundary: "por" does not choose "porx".
    return canonical_tag.size() == canonical_range.size() ||
           canonical_tag[canonical_range.size()] == '-';
}

}  // namespace cuesift
