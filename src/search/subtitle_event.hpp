#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/matcher.hpp"
#include "source/subtitle_track.hpp"

namespace cuesift {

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
