#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace subtitle_file {

// A run of decimal digits read from the front of a text.
struct digit_run {
    std::uint64_t value = 0;
    std::size_t digits = 0;
};

// Reads `min_digits` to `max_digits` digits from the front of `text` and moves past them; empty,
// with `text` unchanged, when there are fewer, or more (an absurd value is no time).
std::optional<digit_run> read_digits(std::string_view& text, std::size_t min_digits,
                                     std::size_t max_digits) noexcept;

// Moves past `c` at the front of `text`; false, with `text` unchanged, when it is not there.
bool read_char(std::string_view& text, char c) noexcept;

// Moves past the spaces and tabs at the front of `text`.
void skip_blanks(std::string_view& text) noexcept;

// "H:M:S" then one of `fraction_marks` and the fraction's digits, each field of one to nine digits,
// as SRT and ASS write times; empty, with `text` unchanged, when the text does not start so.
struct clock_fields {
    digit_run hours, minutes, seconds, fraction;
};
std::optional<clock_fields> read_clock_fields(std::string_view& text,
                                              std::string_view fraction_marks) noexcept;

// Hours, minutes, seconds and nanoseconds as one time; empty when it does not fit in the signed
// 64-bit nanoseconds every time of the search is counted in. Minutes and seconds may pass 59, as
// muxers add them up.
std::optional<std::chrono::nanoseconds> clock_time(std::uint64_t hours, std::uint64_t minutes,
                                                   std::uint64_t seconds,
                                                   std::uint64_t nanoseconds) noexcept;

// The digits after a decimal point as nanoseconds: "5" is 500 ms, "123456789" is 123456789 ns.
std::uint64_t fraction_nanoseconds(digit_run fraction) noexcept;

}  // namespace subtitle_file
