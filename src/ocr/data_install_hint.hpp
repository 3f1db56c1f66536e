#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cuesift {

// What the user does to get a language's trained data, as the system gets it: on Linux the
// distribution's package ("install tesseract-ocr-fra"), on Windows the file put into the folder
// Tesseract reads ("put fra.traineddata in C:\cuesift\tessdata").
std::string data_install_hint(std::string_view tesseract_name,
                              const std::filesystem::path& data_folder);

}  // namespace cuesift
