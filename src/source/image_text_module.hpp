#pragma once

#include "source/image_text_reading.hpp"

namespace cuesift {

// A module that reads image text, loaded at run time, exports one C function by this name, which
// gives the module's reader maker.
inline constexpr char image_text_module_entry[] = "cuesift_image_text_reader";
using image_text_module_function = image_text_reader_maker (*)();

}  // namespace cuesift
