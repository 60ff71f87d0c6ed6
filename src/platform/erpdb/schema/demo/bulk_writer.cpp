/*
 * Loads rows in one transaction, either through prepared INSERTs on an SQLite file or through COPY
 * on a PostgreSQL connection; a null db_ tells a BulkTable that it serves the server. There,
 * insert() gathers text rows until a buffer is full, send() moves the buffers of the tables into a
 * queue, and the sender thread works the queue off. The connection belongs to that thread while it
 * sends, so the caller goes through waitSent() before using it. mutex_ guards the queue and the
 * flags, and changed_ announces their changes. Without commit() the destructor rolls the load
 * back.
 */
#include "platform/erpdb/schema/demo/bulk_writer.h"

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/erpdb/server/pg_handle.h"
#include "platform/erpdb/sql/column_limits.h"
#include "platform/erpdb/sql/translator.h"

#include <QFile>
#include <QHash>
#include <QLocale>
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

// Rows gathered on the server before they are sent.
constexpr qsizetype kCopyBatch = 8 << 20;

// COPY's text form escapes the backslash, tab and line ends.
QByteArray copyText(const QByteArray& utf8)
{
    // Doubling the backslash also keeps a text that reads \N apart from COPY's null mark, which is
    // put into the row without passing here.
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

BulkTable::BulkTable(const QString& table, const QStringList& columns, const std::vector<bool>& dateColumns,
                     std::function<void()> full)
    : table_(table), dates_(dateColumns), row_(size_t(columns.size()), QByteArray("\\N")), full_(std::move(full))
{
    QStringList quoted;
    for (const QString& c : columns) quoted << sql::quoteIdentifier(c);
    // The stored name holds schema and table in one: TAURA_MAT.ITEM_COMPRA is split at its first
    // dot and quoted as two identifiers.
    const qsizetype dot = table.indexOf(u'.');
    copyStatement_ = (QLatin1String("COPY ") + sql::quoteIdentifier(table.left(dot)) + u'.' + sql::quoteIdentifier(table.mid(dot + 1))
                      + QLatin1String(" (") + quoted.join(u',') + QLatin1String(") FROM STDIN"))
                         .toUtf8();
}

// The text goes into the COPY line as it is, so it must be escaped already.
void BulkTable::put(int column, const QByteArray& text) { row_[size_t(column)] = text; }

BulkTable::BulkTable(sqlite3* db, const QString& table, const QStringList& columns)
    : db_(db), table_(table)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    // On the embedded engine the dot is part of the table's name, so schema and table stay inside
    // one pair of quotes.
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
    // A whole number in a date column is a day count too and takes the double's path, which turns
    // it into a date text.
    if (!db_) {
        if (dates_[size_t(column)]) return set(column, double(value));
        return put(column, QByteArray::number(qlonglong(value)));
    }
    sqlite3_bind_int64(statement_, column + 1, value);
}

void BulkTable::set(int column, double value)
{
    if (!db_) {
        // Dates come as the embedded engine stores them, day counts.
        put(column, dates_[size_t(column)] ? *server::serverText(Variant(TDateTime(value)))
                                           : QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
        return;
    }
    sqlite3_bind_double(statement_, column + 1, value);
}

void BulkTable::set(int column, const QByteArray& utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the temporary array of the const char*
    // overload may go before the row is inserted.
    if (!db_) return put(column, utf8.isEmpty() ? QByteArray("\\N") : copyText(utf8));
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
    if (!db_) return put(column, QByteArray("\\N"));
    sqlite3_bind_null(statement_, column + 1);
}

void BulkTable::insert()
{
    // Cells 1, 2.5 and one left unset become "1", tab, "2.5", tab, "\N" and a line end. The size
    // is tested after the line end, so a batch holds whole rows.
    if (!db_) {
        for (size_t c = 0; c < row_.size(); ++c) {
            if (c) copy_ += '\t';
            copy_ += row_[c];
            row_[c] = QByteArray("\\N");
        }
        copy_ += '\n';
        ++rows_;
        if (copy_.size() > kCopyBatch) full_();
        return;
    }
    const int rc = sqlite3_step(statement_);
    // The statement must be reset before it can run again, and clearing the bindings makes columns
    // not set in the next row null.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    if (rc != SQLITE_DONE)
        fail(db_, table_);
    ++rows_;
}

BulkWriter::BulkWriter(const QString& path)
{
    if (server::isServerUrl(path)) {
        server_ = server::connect(path).release();
        // Like the embedded load, foreign keys are left to the integrity check where the URL's
        // login may ask for it.
        server::PgResult(PQexec(server_, "SET session_replication_role = replica"));
        // A constructor that throws gets no destructor call, so the connection has to be closed
        // here.
        try {
            server::exec(server_, "BEGIN");
            triggers_.emplace(server_);
        } catch (...) {
            PQfinish(server_);
            throw;
        }
        open_ = true;
        sender_ = std::thread([this] { sendLoop(); });
        return;
    }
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
        triggers_.emplace(db_);
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
}

BulkWriter::~BulkWriter()
{
    // The thread uses the connection, so it must have ended before the connection is closed;
    // batches still queued are sent first unless one failed. Clearing the tables then finalizes
    // their statements ahead of the database's closing.
    if (sender_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        sender_.join();
    }
    tables_.clear();
    if (server_) {
        PQfinish(server_);  // an open transaction ends with the connection, rolled back
        return;
    }
    if (open_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

BulkTable& BulkWriter::table(const QString& name, const QStringList& columns)
{
    // The columns count at the first request for a name; later calls return the same table and
    // ignore them. The reference stays valid as more tables are added.
    auto& slot = tables_[name];
    if (!slot) {
        if (server_) {
            // The connection is the sender's while it sends.
            waitSent();
            // Secondary indexes are built once after the load rather than row by row during it.
            const qsizetype dot = name.indexOf(u'.');
            // Indexes that share their name with a constraint stay, since they carry primary or
            // unique keys. The drops belong to the open transaction, so a rollback brings the
            // indexes back.
            server::PgResult indexes = server::exec(
                server_,
                "SELECT i.indexname, i.indexdef FROM pg_indexes i WHERE i.schemaname = $1 AND i.tablename = $2"
                " AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conname = i.indexname)",
                {name.left(dot).toUtf8(), name.mid(dot + 1).toUtf8()});
            for (int k = 0; k < PQntuples(indexes.get()); ++k) {
                indexes_ << QByteArray(PQgetvalue(indexes.get(), k, 1));
                server::exec(server_, "DROP INDEX " + sql::quoteIdentifier(name.left(dot)).toUtf8() + '.'
                                          + sql::quoteIdentifier(QString::fromUtf8(PQgetvalue(indexes.get(), k, 0))).toUtf8());
            }
            // Which columns hold dates, from the engine's catalog.
            server::PgResult r = server::exec(server_, "SELECT columns FROM erpdb.object WHERE name = $1", {name.toUtf8()});
            // The catalog text has one column a line, name and type number parted by a tab; a
            // column not listed there counts as no date.
            QHash<QString, bool> isDate;
            if (PQntuples(r.get()) == 1)
                for (const QString& line : QString::fromUtf8(PQgetvalue(r.get(), 0, 0)).split(u'\n', Qt::SkipEmptyParts))
                    isDate.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1, 1).toInt() == int(DbType::Date));
            std::vector<bool> dates;
            for (const QString& c : columns) dates.push_back(isDate.value(c));
            slot = std::make_unique<BulkTable>(name, columns, dates, [this] { send(); });
        } else {
            slot = std::make_unique<BulkTable>(db_, name, columns);
        }
        order_.push_back(slot.get());
    }
    return *slot;
}

void BulkWriter::send()
{
    {
        std::lock_guard lock(mutex_);
        // A failure of the thread surfaces here or in waitSent(), on the caller's side.
        if (failure_) std::rethrow_exception(failure_);
        for (BulkTable* t : order_) {
            QByteArray& rows = t->copyBuffer();
            if (rows.isEmpty()) continue;
            queue_.push_back(Batch{t->copyStatement(), std::move(rows)});
            rows = QByteArray();
        }
    }
    changed_.notify_all();
    // At most a few batches wait: the rows made meanwhile stay bounded.
    std::unique_lock lock(mutex_);
    // With ten tables the caller waits while more than 20 batches are queued. A failure ends the
    // wait too, or the caller would hang on a queue nobody empties.
    changed_.wait(lock, [this] { return queue_.size() <= 2 * order_.size() || failure_; });
}

void BulkWriter::sendLoop()
{
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // stop_ alone does not end the loop while batches are left: the queue is drained
            // first.
            if (queue_.empty() || failure_) return;
            batch = std::move(queue_.front());
            queue_.pop_front();
            // Set under the lock that took the batch; otherwise waitSent() could find the queue
            // empty while this batch is still on its way.
            sending_ = true;
        }
        changed_.notify_all();
        try {
            server::PgResult start(PQexec(server_, batch.copyStatement.constData()));
            if (PQresultStatus(start.get()) != PGRES_COPY_IN) throw server::serverError(start.get(), server_);
            if (PQputCopyData(server_, batch.rows.constData(), int(batch.rows.size())) != 1 || PQputCopyEnd(server_, nullptr) != 1)
                throw server::serverError(nullptr, server_);
            // COPY reports bad rows in the result after its end mark, and the results must be read
            // to the last before the connection takes another command.
            server::PgResult done(PQgetResult(server_));
            if (PQresultStatus(done.get()) != PGRES_COMMAND_OK) throw server::serverError(done.get(), server_);
            while (PGresult* rest = PQgetResult(server_)) PQclear(rest);
        } catch (...) {
            std::lock_guard lock(mutex_);
            // An exception may not leave a thread, so it is kept for the caller. The failed
            // transaction would refuse the remaining batches, hence the cleared queue.
            failure_ = std::current_exception();
            queue_.clear();
        }
        {
            std::lock_guard lock(mutex_);
            sending_ = false;
        }
        changed_.notify_all();
    }
}

void BulkWriter::waitSent()
{
    if (!sender_.joinable()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (queue_.empty() && !sending_) || failure_; });
    if (failure_) std::rethrow_exception(failure_);
}

void BulkWriter::commit()
{
    // The order matters: the last rows are sent, the thread is joined so that the connection is
    // free, and indexes and triggers return before COMMIT makes everything visible at once.
    // ANALYZE follows to give the planner figures for the new rows.
    if (server_) {
        send();
        waitSent();
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        sender_.join();
        server::exec(server_, "SET maintenance_work_mem = '256MB'");
        for (const QByteArray& index : indexes_) server::exec(server_, index);
        triggers_->resume();
        server::exec(server_, "COMMIT");
        open_ = false;
        server::exec(server_, "ANALYZE");
        return;
    }
    triggers_->resume();
    exec(db_, "COMMIT");
    open_ = false;
    // Moves the write-ahead log into the database file and cuts the log to zero length.
    exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
}

}  // namespace erp::erpdb::schema
