/*
 * Holds one engine for the reader's whole life and passes each picture through page, engine and
 * corrections in turn.
 */
#include "ocr/tesseract_picture_reader.hpp"

#include <utility>

#include "ocr/engine_shelf.hpp"
#include "ocr/reading_page.hpp"
#include "ocr/text_corrections.hpp"

namespace cuesift {

// The parameter is moved from by the time the engine is taken, so language_ must stay declared
// before engine_.
tesseract_picture_reader::tesseract_picture_reader(std::string language)
    : language_(std::move(language)), engine_(take_engine(language_)) {}

tesseract_picture_reader::~tesseract_picture_reader() {
    return_engine(language_, std::move(engine_));
}

std::string tesseract_picture_reader::read(const subtitle_image& image) {
    std::string text = engine_->read(page_for_reading(image));
    correct_confusions(text);
    return text;
}

}  // namespace cuesift
