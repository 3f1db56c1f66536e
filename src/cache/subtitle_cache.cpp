#include "cache/subtitle_cache.hpp"

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "cache/sqlite_database.hpp"

namespace cuesift {
namespace {

namespace fs = std::filesystem;

// Incremental vacuuming gives the pages of dropped entries back to the system; it can only be
// chosen before the first table is made. Write-ahead logging lets runs read while one writes.
// `used` counts up across the database, so the entry used last has the greatest.
constexpr const char* settings =
    "PRAGMA auto_vacuum = INCREMENTAL;"
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;";
// Made in a write transaction taken at once, so that two runs making it wait for each other.
constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS kept ("
    "  path BLOB NOT NULL, settings TEXT NOT NULL, program TEXT NOT NULL,"
    "  size INTEGER NOT NULL, modified INTEGER NOT NULL, device INTEGER NOT NULL,"
    "  file_index INTEGER NOT NULL, subtitles BLOB NOT NULL, bytes INTEGER NOT NULL,"
    "  used INTEGER NOT NULL, PRIMARY KEY (path, settings));"
    "CREATE INDEX IF NOT EXISTS kept_by_use ON kept (used);";

// What an entry takes beyond its subtitles, roughly: the key and the row's own bytes.
std::uint64_t entry_bytes(const cache_key& key, std::string_view subtitles) {
    constexpr std::uint64_t row_bytes = 64;
    return subtitles.size() + key.path.size() + key.settings.size() + key.program.size() + row_bytes;
}

std::string text_of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Binds the key as parameters 1 to 7, in the order of the table's columns.
void bind_key(sqlite_statement& statement, const cache_key& key) {
    statement.bind_bytes(1, key.path)
        .bind(2, std::string_view(key.settings))
        .bind(3, std::string_view(key.program))
        .bind(4, static_cast<std::int64_t>(key.file.size))
        .bind(5, key.file.modified_ns)
        .bind(6, static_cast<std::int64_t>(key.file.device))
        .bind(7, static_cast<std::int64_t>(key.file.index));
}

}  // namespace

subtitle_cache::subtitle_cache(fs::path folder, std::uint64_t size_limit,
                               std::function<void(const std::string&)> warn)
    : folder_(std::move(folder)), size_limit_(size_limit), warn_(std::move(warn)) {}

subtitle_cache::~subtitle_cache() = default;

fs::path subtitle_cache::file() const { return folder_ / "subtitles.sqlite"; }

sqlite_database* subtitle_cache::database() {
    if (database_ || given_up_) return database_.get();
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        give_up(error.message());
        return nullptr;
    }
    // While another run makes the database, it is in rollback mode until it turns to WAL, and
    // there SQLite answers "busy" at once where waiting could deadlock: opening is tried again,
    // for as long as a lock is waited for elsewhere.
    const auto deadline = std::chrono::steady_clock::now() + sqlite_busy_wait;
    // A second time only after a damaged database was set aside.
    int attempts = 0;
    while (attempts < 2 && !database_ && !given_up_) {
        try {
            auto opened = std::make_unique<sqlite_database>(file());
            opened->execute(settings);
            sqlite_transaction making(*opened);
            opened->execute(schema);
            making.commit();
            database_ = std::move(opened);
        } catch (const sqlite_error& failure) {
            if (failure.busy() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            failed(failure);
            ++attempts;
        }
    }
    return database_.get();
}

void subtitle_cache::failed(const sqlite_error& error) {
    database_.reset();
    if (!error.damaged() || set_aside_) {
        give_up(error.what());
        return;
    }
    // Once a run: a database damaged again right after is not the file's fault.
    set_aside_ = true;
    const fs::path damaged = file();
    fs::path aside = damaged;
    aside += ".damaged";
    std::error_code renamed;
    fs::rename(damaged, aside, renamed);
    if (renamed) {
        give_up(error.what());
        return;
    }
    // The log and the shared memory belong to the damaged database.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = damaged;
        companion += suffix;
        std::error_code ignored;
        fs::remove(companion, ignored);
    }
    warn_once("the subtitle cache " + text_of(damaged) + " was damaged (" + error.what() +
              "); it was set aside as " + text_of(aside) + " and made anew");
}

void subtitle_cache::give_up(const std::string& reason) {
    given_up_ = true;
    database_.reset();
    warn_once("the subtitle cache " + text_of(file()) + " is not used: " + reason);
}

void subtitle_cache::warn_once(const std::string& message) {
    if (warned_) return;
    warned_ = true;
    warn_(message);
}

std::optional<std::string> subtitle_cache::find(const cache_key& key) {
    sqlite_database* const database = this->database();
    if (!database) return std::nullopt;
    std::string subtitles;
    try {
        {
            sqlite_statement select(*database,
                                    "SELECT subtitles FROM kept WHERE path = ?1 AND settings = ?2 "
                                    "AND program = ?3 AND size = ?4 AND modified = ?5 AND "
                                    "device = ?6 AND file_index = ?7");
            bind_key(select, key);
            if (!select.step()) return std::nullopt;
            subtitles = select.column_bytes(0);
        }
        // Only once the reading statement is done: a read turned into a write cannot wait for
        // another run's write, and fails at once.
        sqlite_statement touch(*database,
                               "UPDATE kept SET used = (SELECT MAX(used) FROM kept) + 1 "
                               "WHERE path = ?1 AND settings = ?2");
        touch.bind_bytes(1, key.path).bind(2, std::string_view(key.settings)).step();
    } catch (const sqlite_error& error) {
        failed(error);
        // Found but not marked as used: still the file's subtitles.
        if (!subtitles.empty()) return subtitles;
        return std::nullopt;
    }
    return subtitles;
}

void subtitle_cache::keep(const cache_key& key, std::string_view subtitles) {
    const std::uint64_t bytes = entry_bytes(key, subtitles);
    if (bytes > size_limit_) return;
    sqlite_database* const database = this->database();
    if (!database) return;
    try {
        sqlite_transaction write(*database);
        sqlite_statement insert(*database,
                                "INSERT OR REPLACE INTO kept (path, settings, program, size, "
                                "modified, device, file_index, subtitles, bytes, used) VALUES "
                                "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                                "(SELECT IFNULL(MAX(used), 0) + 1 FROM kept))");
        bind_key(insert, key);
        insert.bind_bytes(8, subtitles).bind(9, static_cast<std::int64_t>(bytes)).step();
        // Every entry past the limit, counted from the one used last.
        sqlite_statement trim(*database,
                              "DELETE FROM kept WHERE rowid IN (SELECT rowid FROM (SELECT rowid, "
                              "SUM(bytes) OVER (ORDER BY used DESC) AS newer_bytes FROM kept) "
                              "WHERE newer_bytes > ?1)");
        trim.bind(1, static_cast<std::int64_t>(size_limit_)).step();
        const bool trimmed = database->changes() > 0;
        write.commit();
        if (trimmed) database->execute("PRAGMA incremental_vacuum");
    } catch (const sqlite_error& error) {
        failed(error);
    }
}

}  // namespace cuesift
