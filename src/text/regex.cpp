#define PCRE2_CODE_UNIT_WIDTH 8
#include "text/regex.hpp"

#include <pcre2.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace cuesift {
namespace {

std::string error_text(int code) {
    PCRE2_UCHAR buffer[256];
    int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (length < 0) return "unknown regular expression error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// Copies `pattern[i..]` up to and including `terminator` (or to the end) into `out`.
std::size_t copy_through(std::string_view pattern, std::size_t i, std::string_view terminator,
                         std::string& out) {
    std::size_t end = pattern.find(terminator, i);
    end = end == std::string_view::npos ? pattern.size() : end + terminator.size();
    out.append(pattern.substr(i, end - i));
    return end;
}

bool is_limit(int match_error) {
    switch (match_error) {
        case PCRE2_ERROR_MATCHLIMIT:
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT:
        case PCRE2_ERROR_JIT_STACKLIMIT: return true;
        default: return false;
    }
}

// Generous enough for the recursion of large subtitle events; reserved lazily by the engine.
constexpr std::size_t jit_stack_start = 32 * 1024;
constexpr std::size_t jit_stack_max = 8 * 1024 * 1024;

std::uint32_t compile_options(const regex_options& options, regex::anchoring mode) {
    std::uint32_t flags = PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS |
                          PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX;
    // \C would take one byte of a character and split it.
    if (options.unicode) {
        flags |= PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C;
    } else {
        flags |= PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;
    }
    if (options.ignore_case) flags |= PCRE2_CASELESS;
    if (mode == regex::anchoring::whole_text) flags |= PCRE2_ANCHORED | PCRE2_ENDANCHORED;
    return flags;
}

// The compiled form of PCRE2 source; throws std::runtime_error with the engine's description.
pcre2_code* compile(const std::string& source, std::uint32_t flags) {
    pcre2_compile_context* compile_context = pcre2_compile_context_create(nullptr);
    if (compile_context == nullptr) throw std::bad_alloc();
    pcre2_set_newline(compile_context, PCRE2_NEWLINE_LF);
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                     flags, &error_code, &error_offset, compile_context);
    pcre2_compile_context_free(compile_context);
    if (code == nullptr) throw std::runtime_error(error_text(error_code));
    return code;
}

// Matches of `source` with no word character just before or just after them, as grep's -w
// wants: the pattern's alternatives stay inside the group, a \Q run it leaves open is closed
// (an \E outside one is ignored), and the engine backtracks into the pattern until both hold.
std::string whole_word_source(const std::string& source) {
    return "(?<!\\w)(?:" + source + "\\E)(?!\\w)";
}

}  // namespace

std::string translate_dialect(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 8);
    bool in_class = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\\') {
            if (i + 1 < pattern.size() && pattern[i + 1] == 'Q') {
                i = copy_through(pattern, i, "\\E", out);  // quoted run: nothing in it is special
                continue;
            }
            out.append(pattern.substr(i, 2));
            i += 2;
            continue;
        }
        if (in_class) {
            if (c == '[' && i + 1 < pattern.size() &&
                (pattern[i + 1] == ':' || pattern[i + 1] == '.' || pattern[i + 1] == '=')) {
                const char closing[] = {pattern[i + 1], ']', '\0'};
                i = copy_through(pattern, i + 2, closing, out.append(pattern.substr(i, 2)));
                continue;
            }
            if (c == ']') in_class = false;
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '[') {
            in_class = true;
            out.push_back(c);
            ++i;
            if (i < pattern.size() && pattern[i] == '^') out.push_back(pattern[i++]);
            // An immediate `]` closes an empty class, as in ECMAScript.
            if (i < pattern.size() && pattern[i] == ']') {
                out.push_back(pattern[i++]);
                in_class = false;
            }
            continue;
        }
        if (c == '.') {
            out.append("[^\\n\\r]");
        } else {
            out.push_back(c);
        }
        ++i;
    }
    return out;
}

regex::regex(std::string_view pattern, regex_options options, anchoring mode) {
    const std::uint32_t flags = compile_options(options, mode);
    std::string source = translate_dialect(pattern);
    if (options.whole_words) {
        // The pattern alone first: its own faults are reported as written, and a trailing
        // backslash cannot reach into what is put around it.
        pcre2_code_free(compile(source, flags));
        source = whole_word_source(source);
    }
    code_ = compile(source, flags);

    match_data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    match_context_ = pcre2_match_context_create(nullptr);
    if (match_data_ == nullptr || match_context_ == nullptr) {
        release();
        throw std::bad_alloc();
    }
    // Without JIT support the interpreter runs the same pattern, only slower.
    if (pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0) {
        jit_stack_ = pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr);
        if (jit_stack_ != nullptr) pcre2_jit_stack_assign(match_context_, nullptr, jit_stack_);
    }
}

regex::~regex() { release(); }

regex::regex(regex&& other) noexcept
    : code_(std::exchange(other.code_, nullptr)),
      match_data_(std::exchange(other.match_data_, nullptr)),
      match_context_(std::exchange(other.match_context_, nullptr)),
      jit_stack_(std::exchange(other.jit_stack_, nullptr)) {}

regex& regex::operator=(regex&& other) noexcept {
    if (this != &other) {
        release();
        code_ = std::exchange(other.code_, nullptr);
        match_data_ = std::exchange(other.match_data_, nullptr);
        match_context_ = std::exchange(other.match_context_, nullptr);
        jit_stack_ = std::exchange(other.jit_stack_, nullptr);
    }
    return *this;
}

void regex::release() noexcept {
    pcre2_match_context_free(match_context_);
    pcre2_jit_stack_free(jit_stack_);
    pcre2_match_data_free(match_data_);
    pcre2_code_free(code_);
    match_context_ = nullptr;
    jit_stack_ = nullptr;
    match_data_ = nullptr;
    code_ = nullptr;
}

std::optional<regex_span> regex::find(std::string_view text, std::size_t from,
                                      unsigned group) const {
    static constexpr char empty[] = "";
    const char* subject = text.data() != nullptr ? text.data() : empty;
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject), text.size(), from, 0,
                         match_data_, match_context_);
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) {
        const std::string message = "Regular expression engine failed: " + error_text(rc);
        if (is_limit(rc)) throw regex_limit_error(message);
        throw std::runtime_error(message);
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data_);
    if (group >= pcre2_get_ovector_count(match_data_) || ovector[2 * group] == PCRE2_UNSET) {
        return regex_span{ovector[0], 0};
    }
    return regex_span{ovector[2 * group], ovector[2 * group + 1] - ovector[2 * group]};
}

std::string regex::replace_all(std::string_view text, std::string_view replacement) const {
    std::string out;
    replace_all(text, replacement, out);
    return out;
}

void regex::replace_all(std::string_view text, std::string_view replacement,
                        std::string& out) const {
    out.reserve(out.size() + text.size());
    std::size_t position = 0;
    while (position <= text.size()) {
        std::optional<regex_span> found = find(text, position);
        if (!found) break;
        out.append(text.substr(position, found->position - position));
        out.append(replacement);
        position = found->position + found->length;
        if (found->length == 0) {
            // An empty match replaces nothing; step over one byte so the search moves on.
            if (position < text.size()) out.push_back(text[position]);
            ++position;
        }
    }
    if (position < text.size()) out.append(text.substr(position));
}

void regex::replace_all_in_place(std::string& text, std::string_view replacement) const {
    // Read at `position`, written at `kept`: no match is shorter than its replacement, so the
    // writing never overtakes the reading.
    char* const bytes = text.data();
    std::size_t position = 0;
    std::size_t kept = 0;
    while (const std::optional<regex_span> found = find(text, position)) {
        const std::size_t unmatched = found->position - position;
        std::char_traits<char>::move(bytes + kept, bytes + position, unmatched);
        kept += unmatched;
        std::char_traits<char>::copy(bytes + kept, replacement.data(), replacement.size());
        kept += replacement.size();
        position = found->position + found->length;
    }
    std::char_traits<char>::move(bytes + kept, bytes + position, text.size() - position);
    text.resize(kept + text.size() - position);
}

}  // namespace cuesift
