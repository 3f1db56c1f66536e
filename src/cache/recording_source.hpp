#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "cache/kept_subtitles.hpp"
#include "source/subtitle_source.hpp"

namespace cuesift {

// Gives what another source gives, unchanged, and writes down every subtitle with its times, so
// that a file read to its end without damage can be kept. Times are worked out for every
// subtitle; one that cannot be is told only when asked for, as the other source would.
class recording_source final : public subtitle_source {
public:
    // Stops writing down once the record passes `most_bytes`: it could not be kept.
    recording_source(std::unique_ptr<subtitle_source> recorded, std::size_t most_bytes);

    bool next(source_subtitle& out) override;
    subtitle_times times() override;
    std::optional<std::string> damage() const override;

    // The record, as kept_subtitles_writer writes it, when every subtitle to the end was written
    // down with its times and without damage; nothing otherwise.
    std::optional<std::string> whole_record() const;

private:
    std::unique_ptr<subtitle_source> recorded_;
    std::size_t most_bytes_;
    kept_subtitles_writer writer_;
    subtitle_times times_;
    std::exception_ptr times_failure_;  // of the subtitle given last
    bool ended_ = false;
    bool keepable_ = true;
};

}  // namespace cuesift
