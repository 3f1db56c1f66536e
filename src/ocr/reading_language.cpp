#include "ocr/reading_language.hpp"

#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

#include "ocr/data_install_hint.hpp"
#include "ocr/tesseract_language.hpp"
#include "ocr/text_engine.hpp"

namespace cuesift {
namespace {

// Raised whenever the preparation of pictures or the corrections of text change what is read.
constexpr int reading_revision = 1;

const std::string english = "eng";

// Where Tesseract finds its trained data, asked once. No engine starts for it: a run whose files
// are all in the cache starts none.
const std::filesystem::path& data_folder() {
    static const std::filesystem::path folder = tesseract_data_folder();
    return folder;
}

std::filesystem::path data_file(const std::string& language) {
    return data_folder() / (language + ".traineddata");
}

// Says once per run that a language's data is missing.
void warn_missing(const std::string& language) {
    static std::mutex lock;
    static std::set<std::string> warned;
    const std::lock_guard guard(lock);
    if (!warned.insert(language).second) return;
    std::cerr << "Warning: no OCR data for language '" << language << "' ("
              << data_install_hint(language, data_folder()) << "); English is used\n"
              << std::flush;
}

}  // namespace

reading_language reading_language_for(std::string_view track_language) {
    std::string name = tesseract_language(track_language).value_or(english);
    std::error_code error;
    std::filesystem::path file = data_file(name);
    if (!std::filesystem::is_regular_file(file, error)) {
        if (name != english) warn_missing(name);
        name = english;
        file = data_file(name);
        if (!std::filesystem::is_regular_file(file, error)) {
            throw std::runtime_error("OCR needs Tesseract's English data: " +
                                     data_install_hint(english, data_folder()));
        }
    }
    const auto size = std::filesystem::file_size(file, error);
    const auto time = std::filesystem::last_write_time(file, error);
    std::string settings = "tesseract " + tesseract_version() + "; " + name + " " +
                           std::to_string(size) + " bytes, time " +
                           std::to_string(time.time_since_epoch().count()) + "; revision " +
                           std::to_string(reading_revision);
    return {std::move(name), std::move(settings)};
}

}  // namespace cuesift
