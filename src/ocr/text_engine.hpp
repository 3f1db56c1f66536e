#pragma once

#include <memory>
#include <string>

#include "ocr/reading_page.hpp"

namespace tesseract {
class TessBaseAPI;
}

namespace cuesift {

// One Tesseract instance reading the pages of one language. Not to be shared between threads.
class text_engine {
public:
    // Throws std::runtime_error when Tesseract cannot load the language's trained data.
    explicit text_engine(const std::string& language);
    ~text_engine();
    text_engine(const text_engine&) = delete;
    text_engine& operator=(const text_engine&) = delete;

    // The page's text, its lines joined by one space as an SRT cue's are.
    std::string read(const reading_page& page);

private:
    std::unique_ptr<tesseract::TessBaseAPI> api_;
};

// Tesseract's version, as it says it.
std::string tesseract_version();

// Where an engine would look for the trained data, ending in a separator: by Tesseract's own
// rules (TESSDATA_PREFIX, else the folder it was built with), without loading any.
std::string tesseract_data_folder();

}  // namespace cuesift
