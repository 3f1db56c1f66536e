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

// A track of a movie, as its boxes describe it.
struct movie_track {
    std::uint32_t id = 0;              // tkhd's track ID
    std::uint32_t handler = 0;         // mdia's hdlr: vide, soun, sbtl, ...
    std::uint32_t codec = 0;           // the type of its first sample description
    std::uint32_t timescale = 0;       // media ticks per second
    std::string language = "und";      // ISO 639-2 from mdhd
    std::optional<std::string> language_bcp47;  // elng
    // For searches: the edit list's first media edit (the media tick shown first, and the time
    // before it that empty edits leave blank), the sample table and the fragments' defaults.
    std::int64_t media_start = 0;
    std::chrono::nanoseconds empty_lead{};
    sample_table_boxes table;
    fragment_defaults defaults;
    std::string name;  // udta's name
};

// What a movie is read for: a search needs its text tracks with their clocks and sample tables,
// a listing every track, but none of their clocks or tables.
enum class movie_tracks { text, every };

// What the moov box says of the movie's tracks.
struct movie {
    std::vector<movie_track> tracks;  // in stored order
    bool fragmented = false;          // mvex: samples follow in moof boxes
};

// Reads a moov box's body: the spans of the tracks point into it. Throws std::runtime_error on
// boxes that do not fit their parents or are too short for their fields.
movie read_movie(byte_span moov, movie_tracks which = movie_tracks::text);

// Whether a handler is one of timed text: sbtl, text or subt.
bool is_text_handler(std::uint32_t handler);

// Whole ticks of `timescale` per second as nanoseconds; wraps rather than overflows.
std::chrono::nanoseconds ticks_to_time(std::int64_t ticks, std::uint32_t timescale);

}  // namespace mp4
