#pragma once

#include <memory>
#include <string>

#include "ocr/text_engine.hpp"

namespace cuesift {

// Engines kept between the files of a run, since loading a language's data costs far more than
// reading a subtitle. Safe to use from any thread.
std::unique_ptr<text_engine> take_engine(const std::string& language);
void return_engine(const std::string& language, std::unique_ptr<text_engine> engine);

}  // namespace cuesift
