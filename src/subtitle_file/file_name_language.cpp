/*
 * Finds the language a subtitle file's name states, walking its dot-separated words backwards from
 * the extension. Flags such as "forced" are stepped over, and the first other word decides: it is
 * either a language tag, returned as written, or the end of the search. "Film.pt-BR.forced.srt"
 * gives "pt-BR", while "Film.en.web.srt" gives nothing.
 */
#include "subtitle_file/file_name_language.hpp"

#include <algorithm>
#include <array>

#include "subtitle_file/text_lines.hpp"
#include "text/language_codes.hpp"

namespace subtitle_file {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && starts_with_ignoring_case(a, b);
}

bool is_flag(std::string_view word) noexcept {
    constexpr std::array<std::string_view, 7> flags{"forced", "sdh", "hi", "cc", "default", "full", "foreign"};
    return std::any_of(flags.begin(), flags.end(),
                       [&](std::string_view flag) { return equals_ignoring_case(word, flag); });
}

bool is_iso_639_code(std::string_view code) noexcept {
    const auto languages = cuesift::iso_639_2_languages();
    return std::any_of(languages.begin(), languages.end(), [&](const cuesift::language_codes& l) {
        return equals_ignoring_case(code, l.two_letter) || equals_ignoring_case(code, l.terminology) ||
               equals_ignoring_case(code, l.bibliographic);
    });
}

bool is_alphanumeric(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A BCP 47 tag of a known primary language: "en", "eng", "pt-BR", "zh-Hant".
bool is_language_tag(std::string_view word) noexcept {
    const std::size_t dash = word.find('-');
    // Without a dash this is the whole word.
    const std::string_view primary = word.substr(0, dash);
    if ((primary.size() != 2 && primary.size() != 3) || !is_iso_639_code(primary)) return false;
    if (dash == std::string_view::npos) return true;
    std::string_view rest = word.substr(dash + 1);
    while (true) {
        const std::size_t next = rest.find('-');
        const std::string_view subtag = rest.substr(0, next);
        // The lower bound also turns away empty subtags, so "en-" and "en--US" are no tags.
        if (subtag.size() < 2 || subtag.size() > 8 || !std::all_of(subtag.begin(), subtag.end(), is_alphanumeric)) {
            return false;
        }
        if (next == std::string_view::npos) return true;
        rest.remove_prefix(next + 1);
    }
}

}  // namespace

std::optional<std::string> file_name_language(std::string_view file_name) {
    std::size_t end = file_name.rfind('.');
    // The first word is the title, never the language.
    const std::size_t title_end = file_name.find('.');
    // Stops once the word before `end` would be the title, so "en.srt" names no language.
    while (end != std::string_view::npos && end > title_end) {
        // The title's dot lies before `end`, so this search finds a dot, and `end - 1` cannot
        // wrap.
        const std::size_t start = file_name.rfind('.', end - 1);
        const std::string_view word = file_name.substr(start + 1, end - start - 1);
        // "hi" is a flag before it is Hindi.
        if (is_flag(word)) {
            end = start;
            continue;
        }
        if (is_language_tag(word)) return std::string(word);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace subtitle_file
