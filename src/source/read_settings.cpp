#include "source/read_settings.hpp"

namespace cuesift {
namespace {

// Raised with every change that makes a source give other text or times for the same file, so
// that subtitles kept by an earlier program are read again.
constexpr int text_rules_revision = 1;

}  // namespace

std::string program_text() {
    return std::string("cuesift " CUESIFT_VERSION "; text rules ") +
           std::to_string(text_rules_revision);
}

std::string read_settings_text(const source_options& options) {
    // The index is left out: both ways of reading a file give the same subtitles.
    return options.tracks.text() + "; encoding " + options.subtitle_encoding +
           (options.read_image_text ? "; image text read" : "");
}

}  // namespace cuesift
