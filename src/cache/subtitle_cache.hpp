#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "file/file_identity.hpp"

namespace cuesift {

class sqlite_database;
class sqlite_error;

// What an entry is found by: the same file, unchanged, read by the same program under the same
// settings. Anything else is a miss.
struct cache_key {
    std::string path;  // absolute, in the system's bytes
    file_identity file;
    std::string program;   // the program's version and its text rules
    std::string settings;  // everything else the subtitles depend on
};

// The subtitles of files costly to read, kept in a SQLite database in `folder`, opened on first
// use. Several runs may use it at once. Nothing here fails a search: a cache that cannot be used
// is passed over, told once by `warn`; a damaged database is set aside and made anew.
class subtitle_cache {
public:
    static constexpr std::uint64_t default_size_limit = std::uint64_t{1} << 30;

    subtitle_cache(std::filesystem::path folder, std::uint64_t size_limit,
                   std::function<void(const std::string&)> warn);
    ~subtitle_cache();
    subtitle_cache(const subtitle_cache&) = delete;
    subtitle_cache& operator=(const subtitle_cache&) = delete;

    // The bytes kept for the key, marked as used last; nothing on a miss.
    std::optional<std::string> find(const cache_key& key);
    // Keeps the bytes for the key, then drops the entries used longest ago until the entries
    // together fit the size limit. Bytes that alone pass it are not kept.
    void keep(const cache_key& key, std::string_view bytes);

    std::uint64_t size_limit() const noexcept { return size_limit_; }

private:
    std::filesystem::path file() const;
    // The open database; null once given up.
    sqlite_database* database();
    // What a failed use of the database leaves: a damaged one set aside, to be made anew on next
    // use; any other failure the end of the cache for this run.
    void failed(const sqlite_error& error);
    void give_up(const std::string& reason);
    void warn_once(const std::string& message);

    std::filesystem::path folder_;
    std::uint64_t size_limit_;
    std::function<void(const std::string&)> warn_;
    std::unique_ptr<sqlite_database> database_;
    bool given_up_ = false;
    bool set_aside_ = false;
    bool warned_ = false;
};

}  // namespace cuesift
