#include "ocr/text_corrections.hpp"

#include <cstddef>
#include <string_view>

namespace cuesift {
namespace {

bool lower(char c) { return c >= 'a' && c <= 'z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
// Bytes of UTF-8 sequences count as letters: they are letters of other alphabets far more often
// than anything else.
bool letter(char c) {
    return lower(c) || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// The character before and after position i; nothing (0) at the ends.
struct neighbours {
    char before;
    char after;
};

// Whether what follows a lone "l" makes it the pronoun: the word's end, or one of its
// contractions ("l'm", "l'll", "l'd", "l've").
bool pronoun_follows(std::string_view rest) {
    if (rest.empty() || !(letter(rest[0]) || digit(rest[0]) || rest[0] == '\'')) return true;
    for (const std::string_view contraction : {"'m", "'ll", "'d", "'ve"}) {
        if (rest.starts_with(contraction) &&
            (rest.size() == contraction.size() || !letter(rest[contraction.size()]))) {
            return true;
        }
    }
    return false;
}

// Whether a lone "l" word begins like "It", "It's", "In", "Is", "If": no English word begins
// with those two letters.
bool pronoun_like_word_follows(std::string_view rest) {
    return rest.size() >= 1 && std::string_view("tnsf").find(rest[0]) != std::string_view::npos &&
           (rest.size() == 1 || !letter(rest[1]));
}

char corrected(std::string_view text, std::size_t i) {
    const char c = text[i];
    const neighbours near{i > 0 ? text[i - 1] : '\0', i + 1 < text.size() ? text[i + 1] : '\0'};
    const bool among_digits = (digit(near.before) || digit(near.after)) && !letter(near.before) &&
                              !letter(near.after);
    const bool inside_lower_word = lower(near.before) && lower(near.after);
    // After a lower-case letter, before anything but another capital: "stilI", "caII".
    const bool ends_lower_word = lower(near.before) && !(near.after >= 'A' && near.after <= 'Z' &&
                                                         near.after != 'I');
    switch (c) {
        case '|': return 'I';
        case 'O': return among_digits ? '0' : c;
        case 'I':
            if (among_digits) return '1';
            // "McIntosh" keeps its capital.
            if (ends_lower_word && !(near.before == 'c' && i >= 2 && text[i - 2] == 'M')) return 'l';
            return c;
        case 'l':
            if (among_digits) return '1';
            if (!letter(near.before) && !digit(near.before) && near.before != '\'' &&
                (pronoun_follows(text.substr(i + 1)) ||
                 pronoun_like_word_follows(text.substr(i + 1)))) {
                return 'I';
            }
            return c;
        case '1': return inside_lower_word ? 'l' : c;
        default: return c;
    }
}

}  // namespace

void correct_confusions(std::string& text) {
    // Left to right, each decision sees what comes before it mended: "caII" becomes "call".
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = corrected(text, i);
}

}  // namespace cuesift
