#pragma once

#include <memory>
#include <string>

#include "ocr/picture_reader.hpp"
#include "ocr/text_engine.hpp"

namespace cuesift {

// Reads a picture with a Tesseract engine of the run's shelf: prepared as a page, read, the
// usual confusions mended. The engine goes back to the shelf when the reader ends.
class tesseract_picture_reader final : public picture_reader {
public:
    explicit tesseract_picture_reader(std::string language);
    ~tesseract_picture_reader() override;
    tesseract_picture_reader(const tesseract_picture_reader&) = delete;
    tesseract_picture_reader& operator=(const tesseract_picture_reader&) = delete;

    std::string read(const subtitle_image& image) override;

private:
    std::string language_;
    std::unique_ptr<text_engine> engine_;
};

}  // namespace cuesift
