#include "driver/ocr_module.hpp"

#include <stdexcept>

namespace cuesift {

// Tesseract and Leptonica are not cross-built: there is no module to load (a DLL would be
// loaded here with LoadLibraryW).
image_text_reader_maker load_ocr_module() {
    throw std::runtime_error("OCR is not available in this build");
}

}  // namespace cuesift
