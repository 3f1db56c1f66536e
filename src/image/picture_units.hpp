#pragma once

#include <chrono>
#include <cstdint>

namespace cuesift {

// The widest and highest picture a subtitle stream may describe; larger claims are damage.
inline constexpr std::uint32_t picture_size_limit = 4096;

// Disc formats count time in ticks of a 90 kHz clock.
constexpr std::chrono::nanoseconds ticks_90khz(std::uint64_t ticks) noexcept {
    return std::chrono::nanoseconds{static_cast<std::int64_t>(ticks * 100000 / 9)};
}

}  // namespace cuesift
