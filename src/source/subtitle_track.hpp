#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cuesift {

// A subtitle track of the searched file, as outputs show it.
struct subtitle_track {
    std::uint64_t number = 0;
    std::string codec_id;
    std::string name;
    std::optional<std::string> language;        // ISO 639-2 as stored; absent when not stored
    std::optional<std::string> language_bcp47;  // absent when not stored
};

// The language Matroska gives the track: LanguageBCP47 when stored (Language is then to be
// ignored), else Language, else "eng", the element's default.
inline std::string_view track_language(const subtitle_track& track) {
    if (track.language_bcp47) return *track.language_bcp47;
    if (track.language) return *track.language;
    return "eng";
}

}  // namespace cuesift
