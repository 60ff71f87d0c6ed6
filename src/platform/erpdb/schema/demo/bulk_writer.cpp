#include "platform/erpdb/schema/demo/bulk_writer.h"

#include "platform/core/errors.h"
#include "platform/erpdb/sql/column_limits.h"

#include <QFile>
#include <sqlite3.h>

namespace erp::erpdb::schema {

namespace {

[[noreturn]] void fail(sqlite3* db, const QString& what)
{
    throw Error(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
}

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, QString::fromUtf8(sql));
}

}  // namespace

BulkTable::BulkTable(sqlite3* db, const QString& table, const QStringList& columns)
    : db_(db), table_(table)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                               .arg(table, columns.join(u','), marks.join(u','))
                               .toUtf8();
    if (sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement_, nullptr)
        != SQLITE_OK)
        fail(db_, table);
}

BulkTable::~BulkTable()
{
    sqlite3_finalize(statement_);
}

void BulkTable::set(int column, std::int64_t value)
{
    sqlite3_bind_int64(statement_, column + 1, value);
}

void BulkTable::set(int column, double value)
{
    sqlite3_bind_double(statement_, column + 1, value);
}

void BulkTable::set(int column, const QByteArray& utf8)
{
    if (utf8.isEmpty())
        sqlite3_bind_null(statement_, column + 1);  // the empty text is null, as in Oracle
    else
        sqlite3_bind_text(statement_, column + 1, utf8.constData(), int(utf8.size()),
                          SQLITE_TRANSIENT);
}

void BulkTable::set(int column, const char* utf8)
{
    set(column, QByteArray(utf8));
}

void BulkTable::setNull(int column)
{
    sqlite3_bind_null(statement_, column + 1);
}

void BulkTable::insert()
{
    const int rc = sqlite3_step(statement_);
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    if (rc != SQLITE_DONE)
        fail(db_, table_);
    ++rows_;
}

BulkWriter::BulkWriter(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (sqlite3_open_v2(native.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw Error(QStringLiteral("%1: %2").arg(path, message));
    }
    // The tables' size checks name the engine's functions; they are left, like the foreign
    // keys, to the integrity check, which keeps the load as fast as it was.
    erp::erpdb::sql::registerColumnLimitFunctions(db_);
    try {
        exec(db_, "PRAGMA ignore_check_constraints=ON");
        exec(db_, "PRAGMA synchronous=OFF");
        exec(db_, "PRAGMA cache_size=-262144");
        exec(db_, "PRAGMA temp_store=MEMORY");
        exec(db_, "BEGIN IMMEDIATE");
        open_ = true;
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
}

BulkWriter::~BulkWriter()
{
    tables_.clear();
    if (open_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

BulkTable& BulkWriter::table(const QString& name, const QStringList& columns)
{
    auto& slot = tables_[name];
    if (!slot)
        slot = std::make_unique<BulkTable>(db_, name, columns);
    return *slot;
}

void BulkWriter::commit()
{
    exec(db_, "COMMIT");
    open_ = false;
    exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
}

}  // namespace erp::erpdb::schema
