#include "output/time_text.hpp"

#include <cstdint>

namespace cuesift {
namespace {

// Appends `value` in decimal with at least `width` digits.
void append_padded(std::string& out, std::uint64_t value, int width) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i) out.push_back('0');
    while (count > 0) out.push_back(digits[--count]);
}

}  // namespace

void append_time_text(std::string& out, std::chrono::milliseconds time) {
    const std::int64_t count = time.count();
    // Unsigned negation, so that even the most negative count has a magnitude.
    std::uint64_t magnitude = static_cast<std::uint64_t>(count);
    if (count < 0) {
        out.push_back('-');
        magnitude = 0 - magnitude;
    }
    append_padded(out, magnitude / 3'600'000, 2);
    out.push_back(':');
    append_padded(out, magnitude % 3'600'000 / 60'000, 2);
    out.push_back(':');
    append_padded(out, magnitude % 60'000 / 1'000, 2);
    out.push_back('.');
    append_padded(out, magnitude % 1'000, 3);
}

std::string time_text(std::chrono::milliseconds time) {
    std::string out;
    append_time_text(out, time);
    return out;
}

}  // namespace cuesift
