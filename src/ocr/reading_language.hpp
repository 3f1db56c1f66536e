#pragma once

#include <string>
#include <string_view>

namespace cuesift {

// The trained data a track's pictures are read with.
struct reading_language {
    std::string name;  // Tesseract's, such as "eng"
    // Everything the text read depends on besides the pictures: Tesseract's version, the
    // language, its data file's size and time, and the revision of cuesift's own preparation of
    // the pictures and corrections of the text.
    std::string settings;
};

// The track's own language when Tesseract's data for it is installed; otherwise English, after
// one warning per run naming the package that installs it. Throws std::runtime_error when
// English's data is missing too.
reading_language reading_language_for(std::string_view track_language);

}  // namespace cuesift
