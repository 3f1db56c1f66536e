#include "driver/include_filter.hpp"

#include <stdexcept>

#include "driver/platform.hpp"
#include "text/escape_literal.hpp"

namespace cuesift {

std::string translate_include_alternative(std::string_view alternative) {
    // `*` is any run of bytes, line breaks included (a name may hold them, and must still be
    // found); what lies between stars stands for itself, as a literal pattern.
    std::string source;
    std::size_t start = 0;
    for (;;) {
        const std::size_t star = alternative.find('*', start);
        source += escape_literal(alternative.substr(start, star - start));
        if (star == std::string_view::npos) return source;
        source += "[\\s\\S]*";
        start = star + 1;
    }
}

namespace {

include_filter compile_include_filter(std::string_view value, bool ignore_case) {
    include_filter filter;
    filter.ignore_case = ignore_case;
    if (value.empty()) return filter;
    std::string_view rest = value;
    while (true) {
        const auto bar = rest.find('|');
        filter.alternatives.emplace_back(translate_include_alternative(rest.substr(0, bar)),
                                         regex_options{.ignore_case = ignore_case},
                                         regex::anchoring::whole_text);
        filter.wildcards.emplace_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return filter;
}

char fold_ascii_letter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

include_filter make_include_filter(std::string value) {
    return compile_include_filter(value, false);
}

include_filter make_default_include_filter(bool all_formats) {
    return compile_include_filter(all_formats ? all_formats_include : default_include, true);
}

bool include_filter_matches(const include_filter& filter, const std::filesystem::path& entry) {
    // The name in the encoding of the command line that the --include value came in.
    const std::string name = text_of_path(entry.filename());
    for (std::size_t i = 0; i < filter.alternatives.size(); ++i) {
        try {
            if (filter.alternatives[i].find(name)) return true;
        } catch (const std::runtime_error&) {
            // Stars in a row backtrack without end on a long name until the engine stops; the
            // answer is still plain, so take it without the engine.
            if (wildcard_matches(filter.wildcards[i], name, filter.ignore_case)) return true;
        }
    }
    return false;
}

bool wildcard_matches(std::string_view wildcard, std::string_view name, bool ignore_case) {
    const auto same = [ignore_case](char a, char b) {
        return ignore_case ? fold_ascii_letter(a) == fold_ascii_letter(b) : a == b;
    };
    // reachable[j]: the wildcard read so far matches the first j bytes of the name.
    std::vector<bool> reachable(name.size() + 1, false);
    reachable[0] = true;
    for (const char w : wildcard) {
        if (w == '*') {
            for (std::size_t j = 1; j <= name.size(); ++j) {
                if (reachable[j - 1]) reachable[j] = true;
            }
        } else {
            for (std::size_t j = name.size(); j > 0; --j) {
                reachable[j] = reachable[j - 1] && same(name[j - 1], w);
            }
            reachable[0] = false;
        }
    }
    return reachable[name.size()];
}

}  // namespace cuesift
