/*
 * Builds the hint from the package name alone; the data folder plays no part.
 */
#include "ocr/data_install_hint.hpp"

#include "ocr/tesseract_language.hpp"

namespace cuesift {

std::string data_install_hint(std::string_view tesseract_name, const std::filesystem::path&) {
    return "install " + tesseract_package(tesseract_name);
}

}  // namespace cuesift
