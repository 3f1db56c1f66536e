#pragma once

#include <string>

#include "image/subtitle_image.hpp"

namespace cuesift {

// Reads the text of one picture at a time; each thread of a reading has its own.
class picture_reader {
public:
    virtual ~picture_reader() = default;
    virtual std::string read(const subtitle_image& image) = 0;
};

}  // namespace cuesift
