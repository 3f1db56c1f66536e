#include "ocr/tesseract_language.hpp"

#include <algorithm>
#include <iterator>

#include "text/language_tag.hpp"

namespace cuesift {
namespace {

// Tesseract's languages named by their ISO 639-2/T code, sorted, as its trained data files are.
constexpr std::string_view same_named[] = {
    "afr", "amh", "ara", "asm", "aze", "bel", "ben", "bod", "bos", "bre", "bul", "cat", "ceb",
    "ces", "chr", "cos", "cym", "dan", "deu", "div", "dzo", "ell", "eng", "enm", "epo", "est",
    "eus", "fao", "fas", "fil", "fin", "fra", "frk", "frm", "fry", "gla", "gle", "glg", "grc",
    "guj", "hat", "heb", "hin", "hrv", "hun", "hye", "iku", "ind", "isl", "ita", "jav", "jpn",
    "kan", "kat", "kaz", "khm", "kir", "kmr", "kor", "lao", "lat", "lav", "lit", "ltz", "mal",
    "mar", "mkd", "mlt", "mon", "mri", "msa", "mya", "nep", "nld", "nor", "oci", "ori", "pan",
    "pol", "por", "pus", "que", "ron", "rus", "san", "sin", "slk", "slv", "snd", "spa", "sqi",
    "srp", "sun", "swa", "swe", "syr", "tam", "tat", "tel", "tgk", "tha", "tir", "ton",
    "tur", "uig", "ukr", "urd", "uzb", "vie", "yid", "yor",
};

// Languages whose data Tesseract names otherwise, by canonical tag; a longer tag comes before
// the shorter one it extends, since the first that chooses the track's tag wins.
struct named_otherwise {
    std::string_view range;
    std::string_view name;
};
constexpr named_otherwise otherwise_named[] = {
    {"zho-hant", "chi_tra"}, {"zho-tw", "chi_tra"},   {"zho-hk", "chi_tra"},
    {"zho-mo", "chi_tra"},   {"zho", "chi_sim"},      {"cmn", "chi_sim"},
    {"yue", "chi_tra"},      {"srp-latn", "srp_latn"}, {"aze-cyrl", "aze_cyrl"},
    {"uzb-cyrl", "uzb_cyrl"}, {"nob", "nor"},          {"nno", "nor"},
    {"kur", "kmr"},          {"zsm", "msa"},          {"pes", "fas"},
};

}  // namespace

std::optional<std::string> tesseract_language(std::string_view track_language) {
    const std::string tag = canonical_language_tag(track_language);
    for (const named_otherwise& entry : otherwise_named) {
        if (language_range_chooses(entry.range, tag)) return std::string(entry.name);
    }
    const std::string_view primary = std::string_view(tag).substr(0, tag.find('-'));
    if (std::binary_search(std::begin(same_named), std::end(same_named), primary)) {
        return std::string(primary);
    }
    return std::nullopt;
}

std::string tesseract_package(std::string_view tesseract_name) {
    std::string package = "tesseract-ocr-";
    for (const char c : tesseract_name) package += c == '_' ? '-' : c;
    return package;
}

}  // namespace cuesift
