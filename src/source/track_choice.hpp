#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source/subtitle_track.hpp"

namespace cuesift {

// Which subtitle tracks a search reads: every one, or those the run names by number or language.
// A track must fit each kind of name given: one of the numbers when numbers are given, one of the
// languages when languages are given.
class track_choice {
public:
    track_choice() = default;
    // Languages as the user writes them: "en", "eng", "fre", "pt-BR", in any letter case.
    track_choice(std::vector<std::uint64_t> numbers, const std::vector<std::string>& languages);

    bool chooses(const subtitle_track& track) const;
    // Whether tracks are named by number, which only files with numbered tracks have.
    bool names_numbers() const noexcept { return !numbers_.empty(); }
    // The choice as text, alike for two choices exactly when they choose alike by their names.
    std::string text() const;

private:
    std::vector<std::uint64_t> numbers_;
    std::vector<std::string> languages_;  // canonical
};

}  // namespace cuesift
