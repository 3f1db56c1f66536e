#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;

namespace cuesift {

// Byte offsets of a matched stretch of text.
struct regex_span {
    std::size_t position = 0;
    std::size_t length = 0;
};

// The engine gave up on a text at one of its limits (match, depth, heap or JIT stack): the error
// of that file's search, where any other failure of the engine is a fault of the program.
class regex_limit_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a pattern reads a text.
struct regex_options {
    bool ignore_case = false;
    // UTF-8 characters instead of bytes: `.` and classes take one character, \w, \d, \s, \b and
    // case folding are Unicode's (simple folding: no character becomes two), a match never
    // splits a character, and no part of a text that is not valid UTF-8 is ever matched.
    bool unicode = false;
    // Only matches that are neither preceded nor followed by a word character (grep's -w).
    bool whole_words = false;
};

// One compiled regular expression in the program's dialect: ECMAScript grammar over bytes (or
// characters, with regex_options::unicode), where `.` matches neither CR nor LF, `^` and `$` also
// match at every LF inside the text (and only there), and ignore-case folds ASCII letters only
// unless Unicode is asked for. Every pattern of the program, the user's and the fixed ones, goes
// through this class. Not thread-safe: a match reuses the object's buffers.
class regex {
public:
    enum class anchoring { search, whole_text };

    // Throws std::runtime_error with the engine's description when the pattern is invalid.
    explicit regex(std::string_view pattern, regex_options options = {},
                   anchoring mode = anchoring::search);
    ~regex();
    regex(regex&& other) noexcept;
    regex& operator=(regex&& other) noexcept;
    regex(const regex&) = delete;
    regex& operator=(const regex&) = delete;

    // The first match starting at or after `from`, as the span of capture `group` (0: the whole
    // match; a group that took no part gives an empty span at the match's start). Throws
    // regex_limit_error when the engine gives up, std::runtime_error on any other failure.
    std::optional<regex_span> find(std::string_view text, std::size_t from = 0,
                                   unsigned group = 0) const;

    // Every match, left to right, replaced by `replacement` taken literally.
    std::string replace_all(std::string_view text, std::string_view replacement) const;
    // The same, appended to `out` (which must not hold `text`): a string reused from call to call
    // keeps its capacity.
    void replace_all(std::string_view text, std::string_view replacement, std::string& out) const;
    // The same, rewriting `text` itself, front to back. Only for a pattern whose every match is at
    // least as long as `replacement` and that reads nothing before a match's start (no
    // lookbehind, \b or ^): the bytes there have been rewritten by then.
    void replace_all_in_place(std::string& text, std::string_view replacement) const;

private:
    void release() noexcept;

    pcre2_real_code_8* code_ = nullptr;
    pcre2_real_match_data_8* match_data_ = nullptr;
    pcre2_real_match_context_8* match_context_ = nullptr;
    pcre2_real_jit_stack_8* jit_stack_ = nullptr;
};

// Rewrites a pattern of the program's dialect into PCRE2 source: an unescaped `.` outside a
// bracket class becomes a class that excludes CR and LF. Exposed for tests.
std::string translate_dialect(std::string_view pattern);

}  // namespace cuesift
