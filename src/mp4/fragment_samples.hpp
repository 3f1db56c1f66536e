#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mp4/box.hpp"
#include "mp4/movie.hpp"
#include "mp4/sample.hpp"

namespace mp4 {

// A track whose fragments are read, and the decode time its next fragment continues from when
// the fragment has no tfdt.
struct fragmented_track {
    std::uint32_t id = 0;
    fragment_defaults defaults;
    std::uint64_t next_decode_time = 0;
};

// The samples one moof box gives the tracks asked for, in stored order: its traf boxes in turn,
// each one's trun boxes in turn. Every step is linear in the moof's bytes and the samples given,
// whatever the counts claim: a count the boxes and the file cannot back ends the walk with
// std::runtime_error.
class fragment_samples {
public:
    // `moof` is the box's body, `moof_offset` where the box begins in the file.
    fragment_samples(byte_span moof, std::uint64_t moof_offset,
                     std::vector<fragmented_track>& tracks, std::uint64_t file_size);

    // The next sample of one of the tracks, and that track's place in `tracks`.
    bool next(std::size_t& track, sample& out);

private:
    void start_traf(byte_span traf);
    void start_trun(byte_span trun);

    std::vector<fragmented_track>& tracks_;
    std::uint64_t moof_offset_;
    std::uint64_t file_size_;
    child_boxes trafs_;
    bool first_traf_ = true;
    std::uint64_t data_end_ = 0;  // where the last run's data ended

    // The traf being read
    child_boxes traf_children_{{}};
    std::size_t track_ = 0;  // tracks_.size() for a track not asked for
    std::uint64_t local_decode_time_ = 0;
    std::uint64_t* decode_time_ = &local_decode_time_;
    std::uint64_t base_offset_ = 0;
    std::uint32_t default_duration_ = 0;
    std::uint32_t default_size_ = 0;
    bool first_trun_ = true;

    // The trun being read
    field_reader entries_{{}, 0};
    std::uint32_t flags_ = 0;
    std::uint8_t version_ = 0;
    std::uint32_t samples_left_ = 0;
};

}  // namespace mp4
