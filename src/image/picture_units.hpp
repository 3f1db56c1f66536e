#pragma once

#include <chrono>
#include <cstdint>

namespace cuesift {

// The widest and highest picture a subtitle stream may describe; larger claims are damage.
inline constexpr std::uint32_t picture_size_limit = 4096;

// What the pictures of one track may cost: a floor of pixels, and so many more for each byte of
// the track read. Real tracks draw tens to hundreds of pixels per byte (a refresh or a palette fade
// redraws a picture for a few dozen bytes), far within it; a few bytes claiming a picture of the
// largest size, again and again, are stopped.
class picture_budget {
public:
    static constexpr std::uint64_t floor = std::uint64_t{64} << 20;
    static constexpr std::uint64_t per_byte = 1024;

    void add_input(std::uint64_t bytes) noexcept { left_ += bytes * per_byte; }
    // False, and nothing spent, when the pixels are more than what is left.
    bool spend(std::uint64_t pixels) noexcept {
        if (pixels > left_) return false;
        left_ -= pixels;
        return true;
    }

private:
    std::uint64_t left_ = floor;
};

// Disc formats count time in ticks of a 90 kHz clock.
constexpr std::chrono::nanoseconds ticks_90khz(std::uint64_t ticks) noexcept {
    return std::chrono::nanoseconds{static_cast<std::int64_t>(ticks * 100000 / 9)};
}

}  // namespace cuesift
