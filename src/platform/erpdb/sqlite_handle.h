#pragma once
// RAII owners of SQLite handles and the translation of SQLite failures into EngineError.

#include "engine_error.h"

#include <memory>
#include <sqlite3.h>

namespace erp::erpdb {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What the failing statement was doing, so that constraint failures get Oracle's code.
enum class SqlAction { Other, Insert, Update, Delete };

// An EngineError for the connection's last failure (rc), with Oracle's code where one fits.
EngineError sqliteError(sqlite3* db, int rc, SqlAction action = SqlAction::Other);

// Opens (or creates, when create is true) the database file with the engine's settings:
// WAL, busy timeout, foreign keys, case-sensitive LIKE.
ConnectionHandle openConnection(const QString& path, bool create);

StatementHandle prepare(sqlite3* db, const QByteArray& sql);
void exec(sqlite3* db, const char* sql);

// Resets a statement on scope exit so that it releases its read lock.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* st) : st_(st) {}
    ~StatementReset()
    {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* st_;
};

}  // namespace erp::erpdb
