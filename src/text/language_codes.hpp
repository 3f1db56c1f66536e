#pragma once

#include <span>
#include <string_view>

namespace cuesift {

// An ISO 639-2 language with other codes: its two-letter ISO 639-1 code, its bibliographic
// three-letter code, or both (empty when it has none).
struct language_codes {
    std::string_view terminology;  // ISO 639-2/T, the three letters BCP 47 uses
    std::string_view two_letter;
    std::string_view bibliographic;  // ISO 639-2/B, as Matroska's Language element has it
};

// Every ISO 639-2 language that has a code besides its terminology code, generated at build time
// from the iso-codes tables.
std::span<const language_codes> iso_639_2_languages();

}  // namespace cuesift
