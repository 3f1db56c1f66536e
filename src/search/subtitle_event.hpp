#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/matcher.hpp"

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

// One subtitle, as plain values valid for the duration of the call that receives it.
struct subtitle_event {
    const subtitle_track* track = nullptr;
    std::uint8_t lace_index = 0;
    std::string_view text{};
    match_span span{};  // where it matched; empty for a subtitle that did not
    // The presentation time; worked out only for actions that ask for times.
    std::chrono::nanoseconds time{};
    // When it stops showing, for a block with a BlockDuration; worked out with the time.
    std::optional<std::chrono::nanoseconds> end_time{};
};

// A file as the run names it.
struct searched_file {
    std::string path;                         // as given or walked
    std::optional<std::string> display_name;  // when names are shown
};

// How one file's search ended.
struct file_outcome {
    std::optional<std::string> warning;  // damage passed over without ending the search
    std::optional<std::string> error;    // the message of the failure that ended it early
};

}  // namespace cuesift
