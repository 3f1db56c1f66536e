#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "cache/recording_source.hpp"
#include "cache/subtitle_cache.hpp"
#include "source/subtitle_source.hpp"

namespace cuesift {

// The search of one file through the run's cache, when its opened source says its subtitles are
// worth keeping: the kept subtitles replayed when the same file was read under the same settings
// before, otherwise the source recorded, to be kept once it was read whole. A source not worth
// keeping costs the cache nothing.
class kept_search {
public:
    kept_search(subtitle_cache* cache, const std::filesystem::path& path,
                std::unique_ptr<subtitle_source> opened, const source_options& options);

    // What to search.
    subtitle_source& source() noexcept { return *source_; }
    // After the search: keeps what was read, when the source was read to its end without damage
    // and the file is still the one looked up.
    void keep_when_whole();

private:
    std::unique_ptr<subtitle_source> source_;
    subtitle_cache* cache_ = nullptr;
    std::filesystem::path path_;
    std::optional<cache_key> key_;
    const recording_source* recorder_ = nullptr;
};

}  // namespace cuesift
