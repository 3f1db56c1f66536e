/*
 * Reads clock times from the front of a text and turns their parts into nanoseconds. The readers
 * move the caller's view forward only on success, so a failed attempt can be followed by another
 * on the same text. Parsing keeps each field's digit count beside its value, because a fraction
 * cannot be scaled without it; range is checked only when the parts are joined.
 */
#include "subtitle_file/clock_time.hpp"

#include <limits>

namespace subtitle_file {
namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// A loop rather than a search of the set, which costs a library call for a character or two.
bool is_one_of(char c, std::string_view set) noexcept {
    for (const char member : set) {
        if (c == member) return true;
    }
    return false;
}

}  // namespace

std::optional<digit_run> read_digits(std::string_view& text, std::size_t min_digits,
                                     std::size_t max_digits) noexcept {
    digit_run run;
    while (run.digits < text.size() && is_digit(text[run.digits])) {
        // One digit too many fails the whole run rather than splitting it. The cap also bounds the
        // value: nine digits stay below a billion.
        if (run.digits == max_digits) return std::nullopt;
        run.value = run.value * 10 + static_cast<std::uint64_t>(text[run.digits] - '0');
        ++run.digits;
    }
    if (run.digits < min_digits) return std::nullopt;
    text.remove_prefix(run.digits);
    return run;
}

bool read_char(std::string_view& text, char c) noexcept {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

void skip_blanks(std::string_view& text) noexcept {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

std::optional<clock_fields> read_clock_fields(std::string_view& text,
                                              std::string_view fraction_marks) noexcept {
    constexpr std::size_t max_digits = 9;
    // Works on a copy, handed back only once all four fields are read.
    std::string_view rest = text;
    const auto hours = read_digits(rest, 1, max_digits);
    if (!hours || !read_char(rest, ':')) return std::nullopt;
    const auto minutes = read_digits(rest, 1, max_digits);
    if (!minutes || !read_char(rest, ':')) return std::nullopt;
    const auto seconds = read_digits(rest, 1, max_digits);
    if (!seconds || rest.empty() || !is_one_of(rest.front(), fraction_marks)) {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    const auto fraction = read_digits(rest, 1, max_digits);
    if (!fraction) return std::nullopt;
    text = rest;
    return clock_fields{*hours, *minutes, *seconds, *fraction};
}

std::optional<std::chrono::nanoseconds> clock_time(std::uint64_t hours, std::uint64_t minutes,
                                                   std::uint64_t seconds,
                                                   std::uint64_t nanoseconds) noexcept {
    constexpr std::uint64_t limit = std::numeric_limits<std::int64_t>::max();
    constexpr std::uint64_t billion = 1'000'000'000;
    // Each part is checked before it is scaled, so nothing here can wrap.
    if (hours > limit / 3600 / billion || minutes > limit / 60 / billion ||
        seconds > limit / billion || nanoseconds >= billion) {
        return std::nullopt;
    }
    // After the checks above, each term is at most about 9.2 billion, so the sum is far from
    // wrapping.
    const std::uint64_t whole = hours * 3600 + minutes * 60 + seconds;
    // Divides the limit instead of multiplying the time, which could wrap. 9223372036 seconds pass
    // with 854775807 nanoseconds and fail with one more.
    if (whole > (limit - nanoseconds) / billion) return std::nullopt;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(whole * billion + nanoseconds));
}

std::uint64_t fraction_nanoseconds(digit_run fraction) noexcept {
    std::uint64_t value = fraction.value;
    // Leading zeros count as digits: "05" has the value 5 and two digits, so seven steps make it
    // 50,000,000 ns.
    for (std::size_t i = fraction.digits; i < 9; ++i) value *= 10;
    return value;
}

}  // namespace subtitle_file
