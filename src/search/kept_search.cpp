/*
 * Decides in the constructor whether a file's subtitles are replayed from the cache or recorded
 * while they are read. Recording sets recorder_, cache_, path_ and key_ together, so
 * keep_when_whole() needs to test recorder_ alone. It does nothing after a replay, or when the
 * cache was not used.
 */
#include "search/kept_search.hpp"

#include <string>
#include <system_error>
#include <utility>

#include "cache/replay_source.hpp"
#include "file/file_identity.hpp"
#include "source/read_settings.hpp"

namespace cuesift {

kept_search::kept_search(subtitle_cache* cache, const std::filesystem::path& path,
                         std::unique_ptr<subtitle_source> opened, const source_options& options)
    : source_(std::move(opened)) {
    if (!cache) return;
    const std::optional<std::string> settings = source_->kept_settings();
    if (!settings) return;
    const std::optional<file_identity> identity = file_identity_of(path);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!identity || error) return;
    const std::u8string absolute_text = absolute.u8string();
    // Both the source's own settings and the read settings are part of the key, so a change in
    // either misses the old entry.
    cache_key key{std::string(absolute_text.begin(), absolute_text.end()), *identity, program_text(),
                  *settings + '\n' + read_settings_text(options)};
    if (std::optional<std::string> kept = cache->find(key)) {
        // A kept record that yields no replay falls through, and the file is read and recorded
        // afresh.
        if (std::unique_ptr<subtitle_source> replay = replay_source(std::move(*kept))) {
            source_ = std::move(replay);
            return;
        }
    }
    auto recorder = std::make_unique<recording_source>(
        std::move(source_), static_cast<std::size_t>(cache->size_limit()));
    // Taken before the move: source_ owns the recorder, and recorder_ only points at it.
    recorder_ = recorder.get();
    source_ = std::move(recorder);
    cache_ = cache;
    path_ = path;
    key_ = std::move(key);
}

void kept_search::keep_when_whole() {
    if (!recorder_) return;
    const std::optional<std::string> record = recorder_->whole_record();
    // A file written to while it was read is kept by a later search, if at all.
    if (!record || file_identity_of(path_) != key_->file) return;
    cache_->keep(*key_, *record);
}

}  // namespace cuesift
