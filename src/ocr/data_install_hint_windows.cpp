#include "ocr/data_install_hint.hpp"

namespace cuesift {

// No package manager installs Tesseract's data there: the file goes beside the others.
std::string data_install_hint(std::string_view tesseract_name,
                              const std::filesystem::path& data_folder) {
    const std::u8string folder = data_folder.u8string();
    return "put " + std::string(tesseract_name) + ".traineddata in " +
           std::string(folder.begin(), folder.end());
}

}  // namespace cuesift
