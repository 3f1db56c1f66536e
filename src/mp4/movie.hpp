#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mp4/box.hpp"

namespace mp4 {

// The boxes of a track's sample table; a box not stored has type 0.
struct sample_table_boxes {
    box stts;
    box ctts;
    box stsc;
    box sizes;    // stsz or stz2
    box offsets;  // stco or co64
};

// What a movie's trex gives the samples of a track's fragments when they say nothing else.
struct fragment_defaults {
    std::uint32_t duration = 0;
    std::uint32_t size = 0;
};

// A timed-text track of a movie, as its boxes describe it.
struct movie_track {
    std::uint32_t id = 0;              // tkhd's track ID
    std::uint32_t codec = 0;           // the type of its first sample description
    std::uint32_t timescale = 0;       // media ticks per second
    std::string language = "und";      // ISO 639-2 from mdhd
    std::optional<std::string> language_bcp47;  // elng
    // The edit list's first media edit: the media tick shown first, and the time before it
    // that empty edits leave blank.
    std::int64_t media_start = 0;
    std::chrono::nanoseconds empty_lead{};
    sample_table_boxes table;
    fragment_defaults defaults;
};

// What the moov box says of the movie's text.
struct movie {
    std::vector<movie_track> text_tracks;  // handler sbtl, text or subt, in stored order
    bool fragmented = false;               // mvex: samples follow in moof boxes
};

// Reads a moov box's body: the spans of the tracks point into it. Throws std::runtime_error on
// boxes that do not fit their parents or are too short for their fields.
movie read_movie(byte_span moov);

// Whole ticks of `timescale` per second as nanoseconds; wraps rather than overflows.
std::chrono::nanoseconds ticks_to_time(std::int64_t ticks, std::uint32_t timescale);

}  // namespace mp4
