#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cuesift {

// How long a connection waits for another's lock: long enough for another run's write of a whole
// file's subtitles.
inline constexpr std::chrono::milliseconds sqlite_busy_wait{10'000};

// A failure of SQLite, with its result code.
class sqlite_error : public std::runtime_error {
public:
    sqlite_error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const noexcept { return code_; }
    // The file is not a database, or its pages contradict each other.
    bool damaged() const noexcept;
    // Another connection holds the lock asked for.
    bool busy() const noexcept;

private:
    int code_;
};

class sqlite_statement;

// One connection to a database file, made when missing. Every call throws sqlite_error.
class sqlite_database {
public:
    explicit sqlite_database(const std::filesystem::path& file);
    ~sqlite_database();
    sqlite_database(const sqlite_database&) = delete;
    sqlite_database& operator=(const sqlite_database&) = delete;

    // Runs statements that take no parameters, stepping each to its end.
    void execute(const char* sql);
    // Rows changed by the last statement.
    std::int64_t changes() const noexcept;

private:
    friend class sqlite_statement;
    [[noreturn]] void fail(int code) const;
    sqlite3* connection_ = nullptr;
};

// One prepared statement; parameters are numbered from 1, columns from 0.
class sqlite_statement {
public:
    sqlite_statement(sqlite_database& database, const char* sql);
    ~sqlite_statement();
    sqlite_statement(const sqlite_statement&) = delete;
    sqlite_statement& operator=(const sqlite_statement&) = delete;

    sqlite_statement& bind(int parameter, std::int64_t value);
    sqlite_statement& bind(int parameter, std::string_view text);
    sqlite_statement& bind_bytes(int parameter, std::string_view bytes);
    // The next row; false when there is none.
    bool step();
    std::int64_t column_integer(int column) const;
    std::string column_bytes(int column) const;

private:
    sqlite_database& database_;
    sqlite3_stmt* statement_ = nullptr;
};

// A write transaction, taken at once so that two runs wait for each other rather than fail;
// rolled back unless committed.
class sqlite_transaction {
public:
    explicit sqlite_transaction(sqlite_database& database);
    ~sqlite_transaction();
    sqlite_transaction(const sqlite_transaction&) = delete;
    sqlite_transaction& operator=(const sqlite_transaction&) = delete;
    void commit();

private:
    sqlite_database& database_;
    bool open_ = true;
};

}  // namespace cuesift
