#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cuesift {

// The name of Tesseract's trained data for a track's language, given as ISO 639-2 (either form)
// or a BCP 47 tag: "fre", "fra" and "fr-CA" give "fra"; "chi" gives "chi_sim" and "zh-Hant"
// "chi_tra". Nothing for a language Tesseract has no data for, or no language ("und").
std::optional<std::string> tesseract_language(std::string_view track_language);

// The Debian package that installs a language's trained data: "tesseract-ocr-chi-sim".
std::string tesseract_package(std::string_view tesseract_name);

}  // namespace cuesift
