#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "matroska/document.hpp"
#include "matroska/frame.hpp"

namespace matroska {

// Works out the presentation times of one document's frames.
class frame_clock {
public:
    explicit frame_clock(document& owner) noexcept : document_(owner) {}

    // (Cluster Timestamp + block timecode) x TimestampScale, wrapping in 64 bits. Throws
    // std::runtime_error when the Cluster has no Timestamp, then when the Info cannot be read.
    std::chrono::nanoseconds time_of(const frame& f);

    // How long the frame shows: the first BlockDuration of its BlockGroup x TimestampScale,
    // wrapping in 64 bits; nothing for a SimpleBlock or a BlockGroup without BlockDuration. Throws
    // std::runtime_error when the Info cannot be read.
    std::optional<std::chrono::nanoseconds> duration_of(const frame& f);

private:
    // The value of the Cluster's first Timestamp child; nothing when it has none.
    std::optional<std::uint64_t> cluster_timestamp(const cluster_location& cluster);

    document& document_;
    // The last Cluster asked for its Timestamp, and the answer. Frames come Cluster by Cluster, so
    // each Cluster is walked for it once, not once per frame (a Timestamp stored after many
    // blocks would otherwise make a file's search quadratic).
    const std::uint8_t* cluster_ = nullptr;
    std::uint64_t cluster_size_ = 0;
    bool known_ = false;
    std::optional<std::uint64_t> timestamp_;
};

}  // namespace matroska
