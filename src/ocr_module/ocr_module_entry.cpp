// The OCR module: the OCR library behind the one entry the program looks up after loading it.
// Everything else in the module is hidden.

#include <string_view>

#include "ocr/ordered_reading.hpp"
#include "source/image_text_module.hpp"

extern "C" __attribute__((visibility("default"))) cuesift::image_text_reader_maker
cuesift_image_text_reader() {
    static_assert(std::string_view(cuesift::image_text_module_entry) == __func__,
                  "the program looks the entry up by this name");
    return cuesift::tesseract_reading;
}
