#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "source/subtitle_source.hpp"
#include "source/subtitle_track.hpp"

namespace cuesift {

// Writes the subtitles a source gives, in order, as the bytes the cache stores.
class kept_subtitles_writer {
public:
    // `subtitle.track` must stay valid until bytes() is called, as a source's tracks do.
    void add(const source_subtitle& subtitle, const subtitle_times& times);
    // How many bytes the events take so far.
    std::size_t size() const noexcept { return events_.size(); }
    // The tracks, then how many events, then the events.
    std::string bytes() const;

private:
    std::uint32_t track_slot(const subtitle_track* track);

    std::vector<const subtitle_track*> tracks_;
    std::string events_;
    std::uint64_t event_count_ = 0;
};

// One subtitle as kept: its track by its place among the kept tracks, its text in the kept bytes.
struct kept_event {
    std::uint32_t track = 0;
    std::uint8_t lace_index = 0;
    std::string_view text;
    subtitle_times times;
};

struct kept_subtitles {
    std::vector<subtitle_track> tracks;
    std::vector<kept_event> events;
};

// The subtitles in bytes the writer wrote, the texts pointing into them; nothing when the bytes
// are not whole such bytes.
std::optional<kept_subtitles> read_kept_subtitles(std::string_view bytes);

}  // namespace cuesift
