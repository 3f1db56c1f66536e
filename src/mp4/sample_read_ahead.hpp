#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "file/access_advice.hpp"
#include "mp4/sample_table.hpp"

namespace mp4 {

// The samples of a movie's tables, all in the order of their offsets, walked a batch ahead of the
// one given so that the pages of a cold file are asked for many at once instead of fetched one
// fault at a time. A table found broken ends the walk with its std::runtime_error only after
// every sample before the break.
class sample_read_ahead {
public:
    sample_read_ahead(byte_span file, const cuesift::access_advice& advice) noexcept
        : file_(file), advice_(&advice) {}

    // Before the first sample is asked for.
    void add_table(const sample_table& table) { walks_.push_back({table, {}, false}); }

    // The next sample, and the place of its table in the order they were added.
    bool next(std::size_t& table, sample& out);

private:
    static constexpr std::size_t capacity = 64;

    struct table_walk {
        sample_table table;
        sample pending;
        bool has_pending;
    };
    struct sample_ahead {
        std::size_t table;
        sample stored;
    };

    void walk_batch();
    bool take_first(sample_ahead& out);
    bool asked_for(const sample& stored) const noexcept;
    void advise_from(std::size_t walked);
    void add(const sample& next);
    void flush();

    byte_span file_;
    const cuesift::access_advice* advice_;
    std::vector<table_walk> walks_;
    bool started_ = false;  // every walk has its pending sample
    std::array<sample_ahead, capacity> ahead_{};  // a ring: `count_` samples from `first_`
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    bool ended_ = false;
    std::exception_ptr broken_;
    unsigned resident_batches_ = 0;   // found in memory in a row
    unsigned unchecked_batches_ = 0;  // to be taken to be in memory without asking
    std::uint64_t pending_start_ = 0;  // the range to advise next
    std::uint64_t pending_end_ = 0;
    std::uint64_t advised_end_ = 0;  // of the furthest range advised; 0 before the first
};

}  // namespace mp4
