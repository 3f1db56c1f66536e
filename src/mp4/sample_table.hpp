#pragma once

#include <cstdint>

#include "mp4/box.hpp"
#include "mp4/movie.hpp"
#include "mp4/sample.hpp"

namespace mp4 {

// Runs of (count, value) pairs, as stts and ctts store them: the value of each sample in turn.
class sample_runs {
public:
    sample_runs() = default;
    // The entries of a full box whose version and flags come first.
    explicit sample_runs(box stored);
    // The next sample's value; throws when the runs end first. Runs of no samples cost one step
    // each, so the walk is linear in the box.
    std::uint32_t next();

private:
    std::uint32_t type_ = 0;
    std::uint32_t entries_left_ = 0;  // set as entries_ is made
    field_reader entries_{{}, 0};
    std::uint32_t run_left_ = 0;
    std::uint32_t value_ = 0;
};

// The samples of a track's sample table in stored order. Every step is linear in the table's
// boxes and the samples given, whatever the counts claim: a count the boxes cannot back ends the
// walk with std::runtime_error.
class sample_table {
public:
    sample_table(const sample_table_boxes& boxes, std::uint64_t file_size);

    bool next(sample& out);

private:
    std::uint64_t next_size();
    void next_chunk();
    void read_chunk_run();

    // stsz or stz2: one size for all, or one field each
    std::uint32_t constant_size_ = 0;
    unsigned field_bits_ = 32;
    field_reader sizes_{{}, 0};
    std::uint8_t pending_nibble_ = 0;
    bool nibble_waiting_ = false;
    std::uint64_t samples_left_ = 0;

    sample_runs durations_;
    sample_runs composition_offsets_;
    bool has_composition_offsets_ = false;
    std::uint64_t decode_time_ = 0;

    // stsc: samples per chunk from the entry whose first chunk has been reached
    field_reader chunk_runs_{{}, 0};
    std::uint32_t chunk_runs_left_ = 0;
    std::uint32_t samples_per_chunk_ = 0;
    std::uint64_t next_run_first_chunk_ = 0;
    std::uint32_t next_run_samples_ = 0;
    bool next_run_waiting_ = false;

    // stco or co64
    field_reader chunk_offsets_{{}, 0};
    bool wide_offsets_ = false;
    std::uint32_t chunks_left_ = 0;
    std::uint64_t chunk_number_ = 0;  // from 1, as stsc counts
    std::uint32_t chunk_samples_left_ = 0;
    std::uint64_t offset_ = 0;
};

}  // namespace mp4
