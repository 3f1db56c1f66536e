#include "ocr/text_engine.hpp"

#include <omp.h>
#include <tesseract/baseapi.h>

#include <stdexcept>
#include <vector>

namespace cuesift {
namespace {

// Turns Tesseract's lines into one: each line break and run of spaces becomes one space, with
// none at either end.
std::string joined_lines(const char* text) {
    std::string joined;
    bool space = false;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n' || *c == ' ' || *c == '\t' || *c == '\r' || *c == '\f') {
            space = !joined.empty();
            continue;
        }
        if (space) joined += ' ';
        space = false;
        joined += *c;
    }
    return joined;
}

// A file reader that finds no file.
bool no_file(const char*, std::vector<char>*) { return false; }

}  // namespace

text_engine::text_engine(const std::string& language) : api_(std::make_unique<tesseract::TessBaseAPI>()) {
    // Tesseract's remarks (resolution guesses and the like) are not the user's concern.
    api_->SetVariable("debug_file", "/dev/null");
    if (api_->Init(nullptr, language.c_str(), tesseract::OEM_DEFAULT) != 0) {
        throw std::runtime_error("Tesseract could not load its '" + language + "' data");
    }
    // A subtitle is a block of one or two centred lines.
    api_->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
}

text_engine::~text_engine() { api_->End(); }

std::string text_engine::read(const reading_page& page) {
    if (page.pixels.empty()) return {};
    // Tesseract would share out parts of its work over OpenMP threads of its own; with an engine
    // on every core they only fight. This thread's regions get none (OMP_THREAD_LIMIT=1 would do
    // the same, but OpenMP reads it when the program starts).
    omp_set_max_active_levels(0);
    api_->SetImage(page.pixels.data(), static_cast<int>(page.width), static_cast<int>(page.height),
                   1, static_cast<int>(page.width));
    // The pages are scaled for text of a known height; the resolution only quiets the guess.
    api_->SetSourceResolution(300);
    const std::unique_ptr<char[]> text(api_->GetUTF8Text());
    api_->Clear();
    return text ? joined_lines(text.get()) : std::string();
}

std::string tesseract_data_folder() {
    // Tesseract tells its data folder only through an engine. One that reads its files through a
    // reader finding none works the folder out as every engine does, then fails to load the
    // language, having read nothing: a few milliseconds, against a tenth of a second for a start.
    tesseract::TessBaseAPI api;
    api.SetVariable("debug_file", "/dev/null");  // its complaint about the missing file
    api.Init(nullptr, 0, "eng", tesseract::OEM_DEFAULT, nullptr, 0, nullptr, nullptr, false, no_file);
    std::string folder = api.GetDatapath();
    api.End();
    return folder;
}

std::string tesseract_version() { return tesseract::TessBaseAPI::Version(); }

}  // namespace cuesift
