/*
 * Keeps a run's track numbers and languages and tests tracks against them. Languages are made
 * canonical once, on construction, and a track's language goes through the same function in each
 * test, so both sides compare in one form.
 */
#include "source/track_choice.hpp"

#include <algorithm>
#include <utility>

#include "text/language_tag.hpp"

namespace cuesift {

track_choice::track_choice(std::vector<std::uint64_t> numbers,
                           const std::vector<std::string>& languages)
    : numbers_(std::move(numbers)) {
    for (const std::string& language : languages) {
        languages_.push_back(canonical_language_tag(language));
    }
}

bool track_choice::chooses(const subtitle_track& track) const {
    if (!numbers_.empty() &&
        std::find(numbers_.begin(), numbers_.end(), track.number) == numbers_.end()) {
        return false;
    }
    if (languages_.empty()) return true;
    // A track that stores no language is tested as "eng", so choosing English picks it too.
    const std::string language = canonical_language_tag(track_language(track));
    return std::any_of(languages_.begin(), languages_.end(), [&](const std::string& range) {
        return language_range_chooses(range, language);
    });
}

// Numbers and languages keep the order given, so the same names in another order make another
// text.
std::string track_choice::text() const {
    std::string text = "tracks";
    for (const std::uint64_t number : numbers_) text += ' ' + std::to_string(number);
    text += "; languages";
    // Canonical tags hold no spaces or semicolons.
    for (const std::string& language : languages_) text += ' ' + language;
    return text;
}

}  // namespace cuesift
