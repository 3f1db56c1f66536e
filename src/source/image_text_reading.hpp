#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "image/subtitle_image.hpp"

namespace cuesift {

// Reads the text of one track's subtitle pictures, handing the texts back in the order the
// pictures were given, while it reads the next ones.
class image_text_reading {
public:
    virtual ~image_text_reading() = default;

    virtual void submit(subtitle_image image) = 0;
    // Pictures given and not yet taken back.
    virtual std::size_t in_hand() const = 0;
    // Enough in hand to keep the reading busy: more would only hold memory.
    virtual bool full() const = 0;
    // The text of the earliest picture not taken yet, waiting for it. Only when in_hand() is not
    // 0. Throws what failed the reading.
    virtual std::string take() = 0;
    // How much of the file has been walked, 0 to 1, for the progress shown.
    virtual void walked(double fraction) = 0;
    // Everything the text read depends on besides the pictures (the engine, its version and
    // data, the language).
    virtual const std::string& settings() const = 0;
};

// Starts the reading of a track in its language (as stored: ISO 639-2 or BCP 47).
using image_text_reader_maker = std::unique_ptr<image_text_reading> (*)(std::string_view language);

}  // namespace cuesift
