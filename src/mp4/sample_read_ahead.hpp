#pragma once

#include <cstdint>

#include "file/access_advice.hpp"
#include "mp4/sample_table.hpp"

namespace mp4 {

// Advises the samples of a table ahead of the one being read, so that the pages of a cold file
// are fetched many at once instead of one fault at a time. It walks its own copy of the table:
// where that walk finds the table broken, it stops advising, and the search's walk reports it.
class sample_read_ahead {
public:
    sample_read_ahead(const sample_table& table, byte_span file, const cuesift::access_advice& advice) noexcept
        : ahead_(table), file_(file), advice_(&advice) {}

    // Called before the table's next sample is read.
    void before_next();

private:
    void advise_batch();
    void add(const sample& next);
    void flush();

    sample_table ahead_;
    byte_span file_;
    const cuesift::access_advice* advice_;
    std::uint64_t read_ = 0;
    std::uint64_t advised_ = 0;
    bool ended_ = false;
    std::uint64_t pending_start_ = 0;
    std::uint64_t pending_end_ = 0;
};

}  // namespace mp4
