#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "file/access_advice.hpp"
#include "file/byte_span.hpp"
#include "matroska/index/cue_points.hpp"

namespace matroska {

using cuesift::access_advice;
using cuesift::byte_span;

// Advises the pages of the targets ahead of the one being read, so that the pages of a cold file
// are fetched many at once instead of one fault at a time.
class target_read_ahead {
public:
    target_read_ahead(byte_span segment_data, std::span<const cue_target> targets,
                      const access_advice& advice) noexcept
        : segment_data_(segment_data), targets_(targets), advice_(advice) {}

    // Called before targets[index] is read.
    void before(std::size_t index);

private:
    void advise_batch();
    byte_span block_head(const cue_target& target) const;
    void add(std::uint64_t position, std::uint64_t offset, std::uint64_t length);
    void flush();

    byte_span segment_data_;
    std::span<const cue_target> targets_;
    const access_advice& advice_;
    std::size_t advised_ = 0;
    std::uint64_t cluster_advised_ = UINT64_MAX;
    std::uint64_t pending_start_ = 0;
    std::uint64_t pending_end_ = 0;
};

}  // namespace matroska
