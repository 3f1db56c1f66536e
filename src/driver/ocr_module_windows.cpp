#include "driver/ocr_module.hpp"

#include <stdexcept>

#if CUESIFT_OCR
#include "ocr/ordered_reading.hpp"
#endif

namespace cuesift {

// The Windows build links Tesseract and Leptonica statically, which costs its start nothing:
// there is no module to load.
image_text_reader_maker load_ocr_module() {
#if CUESIFT_OCR
    return tesseract_reading;
#else
    throw std::runtime_error("OCR is not available in this build");
#endif
}

}  // namespace cuesift
