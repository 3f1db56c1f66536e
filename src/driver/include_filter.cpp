#include "driver/include_filter.hpp"

namespace cuesift {
namespace {

bool is_ascii_letter_or_digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string translate_include_alternative(std::string_view alternative) {
    std::string source;
    source.reserve(alternative.size() * 2);
    for (const char c : alternative) {
        if (c == '*') {
            source += ".*";
        } else if (is_ascii_letter_or_digit(c)) {
            source += c;
        } else {
            source += '\\';
            source += c;
        }
    }
    return source;
}

include_filter make_include_filter(std::string value) {
    include_filter filter;
    if (value.empty()) return filter;
    std::string_view rest = value;
    while (true) {
        const auto bar = rest.find('|');
        filter.alternatives.emplace_back(translate_include_alternative(rest.substr(0, bar)),
                                         false, regex::anchoring::whole_text);
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return filter;
}

bool include_filter_matches(const include_filter& filter, const std::filesystem::path& entry) {
    // On this platform paths are already the narrow bytes the command line arrives in.
    const std::string name = entry.filename().string();
    for (const regex& alternative : filter.alternatives) {
        if (alternative.find(name)) return true;
    }
    return false;
}

}  // namespace cuesift
