#pragma once

#include <string>
#include <string_view>

namespace cuesift {

// A language tag with its primary language written one way: "en", "eng" and "EN" all become
// "eng", "fre" and "fr" become "fra", so that ISO 639-1, ISO 639-2/B and ISO 639-2/T codes
// compare equal. Subtags after the primary language are kept, in lower case ("pt-BR" becomes
// "por-br"). A primary language without an ISO 639-2 entry stays as written, in lower case.
std::string canonical_language_tag(std::string_view tag);

// Whether a language range chooses a tag, both in canonical form: the same tag, or the range
// followed by more subtags ("por" chooses "por-br"; "por-br" does not choose "por").
bool language_range_chooses(std::string_view canonical_range, std::string_view canonical_tag);

}  // namespace cuesift
