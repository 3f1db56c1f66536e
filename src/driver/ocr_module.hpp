#pragma once

// Where the reading of image text comes from under --ocr: a module of its own, so that a run
// without --ocr loads none of Tesseract's libraries. ocr_module_posix.cpp loads it;
// ocr_module_windows.cpp answers that the Windows build has none.

#include "source/image_text_reading.hpp"

namespace cuesift {

// Loads the OCR module and gives its reader maker; the module stays loaded to the end of the
// run. It is looked for beside the program (the build tree), then at its installed place
// relative to the program's own folder. Throws std::runtime_error saying why OCR is not
// available: none in this build, no module, or one that does not load (Tesseract missing).
image_text_reader_maker load_ocr_module();

}  // namespace cuesift
