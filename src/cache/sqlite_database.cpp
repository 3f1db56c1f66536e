/*
 * Wraps SQLite's C handles in objects that release them when they go out of scope, and turns its
 * failing result codes into sqlite_error. A statement or a transaction holds a reference to its
 * database, so the database must outlive both. A statement is prepared, bound, then stepped, and
 * its columns are read while it stands on a row.
 */
#include "cache/sqlite_database.hpp"

#include <sqlite3.h>

#include <limits>

namespace cuesift {
bool sqlite_error::damaged() const noexcept {
    // An extended code keeps its primary code in the low byte: 779 (SQLITE_CORRUPT_INDEX) & 0xFF
    // is 11, SQLITE_CORRUPT.
    const int primary = code_ & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool sqlite_error::busy() const noexcept {
    const int primary = code_ & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

sqlite_database::sqlite_database(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    const int code = ::sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &connection_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // The message is copied before the close, which frees the connection that owns it. The
        // close has to happen here because the destructor does not run for a constructor that
        // throws.
        const std::string message =
            connection_ ? ::sqlite3_errmsg(connection_) : ::sqlite3_errstr(code);
        ::sqlite3_close(connection_);
        connection_ = nullptr;
        throw sqlite_error(code, message);
    }
    ::sqlite3_extended_result_codes(connection_, 1);
    ::sqlite3_busy_timeout(connection_, static_cast<int>(sqlite_busy_wait.count()));
}

sqlite_database::~sqlite_database() { ::sqlite3_close(connection_); }

void sqlite_database::fail(int code) const {
    throw sqlite_error(code, ::sqlite3_errmsg(connection_));
}

void sqlite_database::execute(const char* sql) {
    const int code = ::sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) fail(code);
}

std::int64_t sqlite_database::changes() const noexcept { return ::sqlite3_changes64(connection_); }

sqlite_statement::sqlite_statement(sqlite_database& database, const char* sql) : database_(database) {
    const int code = ::sqlite3_prepare_v2(database.connection_, sql, -1, &statement_, nullptr);
    if (code != SQLITE_OK) database.fail(code);
}

sqlite_statement::~sqlite_statement() { ::sqlite3_finalize(statement_); }

sqlite_statement& sqlite_statement::bind(int parameter, std::int64_t value) {
    const int code = ::sqlite3_bind_int64(statement_, parameter, value);
    if (code != SQLITE_OK) database_.fail(code);
    return *this;
}

sqlite_statement& sqlite_statement::bind(int parameter, std::string_view text) {
    // The length is passed as an int, and a larger size would turn negative in the cast, which
    // SQLite takes as "read up to the first zero byte".
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw sqlite_error(SQLITE_TOOBIG, "text too long");
    }
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not last until step().
    const int code = ::sqlite3_bind_text(statement_, parameter, text.data(),
                                         static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) database_.fail(code);
    return *this;
}

sqlite_statement& sqlite_statement::bind_bytes(int parameter, std::string_view bytes) {
    const int code = ::sqlite3_bind_blob64(statement_, parameter, bytes.data(), bytes.size(),
                                           SQLITE_TRANSIENT);
    if (code != SQLITE_OK) database_.fail(code);
    return *this;
}

bool sqlite_statement::step() {
    const int code = ::sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    database_.fail(code);
}

std::int64_t sqlite_statement::column_integer(int column) const {
    return ::sqlite3_column_int64(statement_, column);
}

std::string sqlite_statement::column_bytes(int column) const {
    // A zero-length blob comes back as a null pointer, as NULL does, so both give an empty string.
    // The bytes are copied because the pointer lasts only until the next step or the finalize.
    const void* bytes = ::sqlite3_column_blob(statement_, column);
    const int size = ::sqlite3_column_bytes(statement_, column);
    if (!bytes || size <= 0) return {};
    return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

sqlite_transaction::sqlite_transaction(sqlite_database& database) : database_(database) {
    database_.execute("BEGIN IMMEDIATE");
}

sqlite_transaction::~sqlite_transaction() {
    if (!open_) return;
    try {
        database_.execute("ROLLBACK");
    } catch (const sqlite_error&) {
        // A failed statement may have rolled back already; nothing is left to undo.
    }
}

void sqlite_transaction::commit() {
    database_.execute("COMMIT");
    // Cleared only after COMMIT succeeded: when it throws, the destructor still rolls back.
    open_ = false;
}

}  // namespace cuesift
