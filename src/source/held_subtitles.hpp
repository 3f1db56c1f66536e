#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file/byte_span.hpp"
#include "image/subtitle_image.hpp"
#include "source/image_text_reading.hpp"
#include "source/subtitle_source.hpp"

namespace cuesift {

// The subtitles of a file that has image tracks to read, gathered in one pass before the first
// is given: text subtitles as the file stores them, and the pictures of each image track, whose
// text is read on every core meanwhile. Then given one by one: the text subtitles in file order,
// each image track's subtitles in order, merged by start time.
class held_subtitles {
public:
    // An image track to read with `reading`; its number for add_image.
    std::size_t add_image_track(const subtitle_track& track,
                                std::unique_ptr<image_text_reading> reading);
    // A text subtitle with its times, or why they could not be worked out (given again when
    // they are asked for, as a source that reads as it goes would).
    void add_text(const subtitle_track& track, std::uint8_t lace_index, std::string_view text,
                  const subtitle_times& times, std::exception_ptr time_failure);
    // A picture of an image track, handed to its reading at once.
    void add_image(std::size_t track_index, image_subtitle picture);
    // The same for every picture a decoder gave, leaving `pictures` empty for its next ones.
    void add_images(std::size_t track_index, std::vector<image_subtitle>& pictures);
    // The walk has come to `at`, for the progress shown; a place outside the file (a copy of a
    // block) tells nothing.
    void walked_to(byte_span file, const std::uint8_t* at);
    // After the last subtitle: waits for the last texts, ends the readings and puts everything in
    // order.
    void finish();

    // As subtitle_source's, after finish().
    bool next(source_subtitle& out);
    subtitle_times times() const;

    // What the texts read depend on: every image track's reading settings.
    std::string settings() const;
    bool has_image_tracks() const { return !image_tracks_.empty(); }

private:
    struct held {
        const subtitle_track* track = nullptr;
        std::uint8_t lace_index = 0;
        std::string text;
        subtitle_times times;
        std::exception_ptr time_failure;
    };
    struct image_track {
        const subtitle_track* track = nullptr;
        std::unique_ptr<image_text_reading> reading;
        std::string settings;  // the reading's, kept after it ends
        std::vector<held> subtitles;
        std::size_t texts_taken = 0;  // the subtitles before this one have their text
    };

    void take_text(image_track& track);

    std::vector<held> texts_;
    std::vector<image_track> image_tracks_;
    std::vector<held> merged_;
    std::size_t given_ = 0;
};

// A source's warning with the damaged parts of its pictures told after what it says already.
std::optional<std::string> with_damaged_pictures(std::optional<std::string> warning,
                                                 std::uint64_t damaged_parts);

}  // namespace cuesift
