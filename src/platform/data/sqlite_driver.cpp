/*
 * Runs SQL text on SQLite and turns declared column types into column descriptions. A session owns
 * the connection and a cache of prepared statements; execute() picks or prepares one, binds values
 * by name, marks it busy and hands it to a cursor. The cursor takes the first step in its
 * constructor, so a change is already made when execute() returns. It gives the statement back
 * when the rows end, on an error or on destruction. The busy flag, shared through the statement,
 * keeps two live cursors off one sqlite3_stmt.
 */
#include "sqlite_driver.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

namespace erp {

namespace {

[[noreturn]] void raise(sqlite3* db, int rc, const QString& sql)
{
    // The connection's extended code is preferred because it is more exact: a unique key violation
    // gives SQLITE_2067, where the plain result code would be 19. The caller's rc is used when the
    // connection reports 0.
    const QString code = QStringLiteral("SQLITE_%1").arg(sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc);
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The statement is quoted so that a developer sees what failed; the connection redacts
    // secrets from it before anyone else does.
    const QString message = sql.isEmpty() ? text : text + QStringLiteral("\nStatement: ") + sql;
    throw DatabaseError(code, text, message);
}

// A prepared statement with the positions of its parameters by upper-cased name.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    struct ParamSlot {
        QString name;   // as written, without ':'
        QString upper;  // upper-cased, for the match without case
        int index;
    };
    std::vector<ParamSlot> params;
    bool busy = false;                            // a cursor is reading it

    Statement() = default;
    // The destructor finalizes the handle, so a copy would finalize it twice. Session and cursor
    // share one object through shared_ptr instead.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Compiles the text and records where its named parameters sit, so that execute() can match values
// without asking SQLite again. The text should hold one statement: the tail pointer is null, so
// nothing after the first is looked at. When compilation fails, stmt stays null and finalizing it
// does nothing.
std::shared_ptr<Statement> prepare(sqlite3* db, const QString& sql)
{
    auto s = std::make_shared<Statement>();
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &s->stmt, nullptr);
    if (rc != SQLITE_OK)
        raise(db, rc, sql);
    const int n = sqlite3_bind_parameter_count(s->stmt);
    // SQLite numbers parameters from 1. A name used twice has one index and so one slot.
    for (int i = 1; i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(s->stmt, i);
        // A bare ? has no name and gets no slot, so execute() does not bind it and it reads as
        // NULL.
        if (!name)
            continue;
        // The first character is the prefix, so ":id" is kept as "id".
        const QString written = QString::fromUtf8(name + 1);
        s->params.push_back({written, written.toUpper(), i});
    }
    return s;
}

// Chooses the SQLite storage class from the variant's type. Booleans and integers of any width go
// in as 64-bit integers, and a date goes in as a REAL day count, the form that value() turns back
// into a date.
void bindValue(sqlite3_stmt* stmt, int index, const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Null:
    case Variant::Type::Empty:
        sqlite3_bind_null(stmt, index);
        break;
    case Variant::Type::Bool:
    case Variant::Type::Int8:
    case Variant::Type::Int16:
    case Variant::Type::Int32:
    case Variant::Type::Int64:
        sqlite3_bind_int64(stmt, index, v.toInt());
        break;
    case Variant::Type::Double:
    case Variant::Type::DateTime:
        sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case Variant::Type::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The buffer is a local that
        // dies at the end of this case, before the statement is stepped.
        sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::Type::Bytes: {
        const QByteArray bytes = v.toBytes();
        sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

class SqliteCursor : public DriverCursor {
public:
    // Steps once before describing the columns, because an expression has no declared type and its
    // type must be taken from a value.
    SqliteCursor(sqlite3* db, std::shared_ptr<Statement> statement, QString sql)
        : db_(db), s_(std::move(statement)), sql_(std::move(sql))
    {
        sqlite3_stmt* stmt = s_->stmt;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            pending_ = true;
        } else if (rc != SQLITE_DONE) {
            // The destructor does not run when a constructor throws. Without this call the cached
            // statement would stay busy and could not be reused.
            release();
            raise(db_, rc, sql_);
        }
        const int n = sqlite3_column_count(stmt);
        // A statement without result columns that can write reports its changed rows. For anything
        // else affected_ keeps -1.
        if (n == 0 && !sqlite3_stmt_readonly(stmt))
            affected_ = sqlite3_changes64(db_);
        columns_.reserve(n);
        for (int c = 0; c < n; ++c) {
            // SQLite gives a null declared type for an expression, which becomes an empty text and
            // so DbType::Unknown. The name is set afterwards because the parser returns a fresh
            // description.
            ColumnDesc d = columnDescFromDeclaredType(QString::fromUtf8(sqlite3_column_decltype(stmt, c)));
            d.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
            // With no row, or with NULL in the first one, the type stays Unknown.
            if (d.type == DbType::Unknown && pending_) {
                // An expression: judge by the first row's value.
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT: d.type = DbType::Number; break;
                case SQLITE_TEXT: d.type = DbType::Text; break;
                case SQLITE_BLOB: d.type = DbType::Blob; break;
                default: break;
                }
            }
            columns_.push_back(std::move(d));
        }
        // With no rows the statement goes back at once, so the same text can run again from the
        // cache while this cursor is still alive. The columns and the count were copied before
        // this and stay readable.
        if (!pending_)
            release();
    }
    ~SqliteCursor() override { release(); }

    const std::vector<ColumnDesc>& columns() const override { return columns_; }

    bool next() override
    {
        if (!s_)
            return false;
        // The constructor has already stepped to the first row. Stepping again here would lose it.
        if (pending_) {
            pending_ = false;
            onRow_ = true;
            return true;
        }
        const int rc = sqlite3_step(s_->stmt);
        if (rc == SQLITE_ROW)
            return true;
        onRow_ = false;
        // Releasing before raising leaves s_ null, so a later next() returns false and value()
        // returns a null variant.
        release();
        if (rc != SQLITE_DONE)
            raise(db_, rc, sql_);
        return false;
    }

    Variant value(int column) const override
    {
        // Before the first next() and after the last row there is no current row, even though
        // SQLite may already stand on one.
        if (!s_ || !onRow_)
            return Variant();
        sqlite3_stmt* stmt = s_->stmt;
        const DbType type = columns_[column].type;
        switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL: return Variant();
        case SQLITE_INTEGER:
            // SQLite has no date type, so the declared type decides. A whole day count may be
            // stored as an integer, which is why both numeric cases test for Date.
            if (type == DbType::Date)
                return TDateTime(static_cast<double>(sqlite3_column_int64(stmt, column)));
            return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT:
            if (type == DbType::Date)
                return TDateTime(sqlite3_column_double(stmt, column));
            return sqlite3_column_double(stmt, column);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                              sqlite3_column_bytes(stmt, column));
        default: {
            // The text is fetched before its length: this call may convert the value to UTF-8, and
            // the byte count must be that of the converted form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
        }
        }
    }

    // Passes the current row to the sink by storage class, without building variants. Dates arrive
    // as plain numbers, since the declared type is not consulted here. Call it only after next()
    // has returned true, because s_ is used without a test.
    void readRow(RowSink& sink) const override
    {
        sqlite3_stmt* stmt = s_->stmt;
        const int n = static_cast<int>(columns_.size());
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL: sink.putNull(c); break;
            case SQLITE_INTEGER: sink.putInteger(c, sqlite3_column_int64(stmt, c)); break;
            case SQLITE_FLOAT: sink.putReal(c, sqlite3_column_double(stmt, c)); break;
            case SQLITE_BLOB:
                sink.putBytes(c, static_cast<const char*>(sqlite3_column_blob(stmt, c)),
                              sqlite3_column_bytes(stmt, c));
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                sink.putText(c, text, sqlite3_column_bytes(stmt, c));
            }
            }
        }
    }

    qint64 rowsAffected() const override { return affected_; }

private:
    // Gives the statement back; a second call does nothing. The reset ends the read and its locks,
    // and the bindings are cleared separately because a reset keeps them. The busy flag must be
    // cleared before the pointer is dropped. A statement that is not in the cache is finalized
    // when its last owner lets go.
    void release()
    {
        if (!s_)
            return;
        sqlite3_reset(s_->stmt);
        sqlite3_clear_bindings(s_->stmt);
        s_->busy = false;
        s_.reset();
    }

    sqlite3* db_;
    std::shared_ptr<Statement> s_;
    QString sql_;
    std::vector<ColumnDesc> columns_;
    bool pending_ = false;  // the first row was stepped to in the constructor
    // Stays false between the constructor's step and the first next(), so value() does not expose
    // the pending row early.
    bool onRow_ = false;
    qint64 affected_ = -1;
};

class SqliteSession : public DriverSession {
public:
    explicit SqliteSession(const QString& path)
    {
        const QByteArray utf8 = path.toUtf8();
        const int rc = sqlite3_open_v2(utf8.constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually hands out a connection even when opening fails. Its message is copied
            // first, then it is closed here, as the destructor does not run after a throw.
            const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw DatabaseError(QStringLiteral("SQLITE_%1").arg(rc), text,
                                QStringLiteral("%1 (%2)").arg(text, path));
        }
        // A session is used by one thread at a time, so SQLite's own locking is not needed.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~SqliteSession() override
    {
        // The cached statements are finalized before the connection closes.
        cache_.clear();
        // Deferred close: a cursor still alive keeps its statement until it goes.
        sqlite3_close_v2(db_);
    }

    std::unique_ptr<DriverCursor> execute(const QString& sql, const std::vector<BindValue>& binds) override
    {
        std::shared_ptr<Statement> s;
        auto it = cache_.find(sql);
        // A busy statement cannot serve a second cursor, as stepping or binding it would disturb
        // the first. The same text run inside its own loop therefore gets a separate statement,
        // which stays out of the cache because the entry already exists.
        if (it != cache_.end() && !(*it)->busy) {
            s = *it;
        } else {
            s = prepare(db_, sql);
            if (it == cache_.end())
                cache_.insert(sql, s);
        }
        for (std::size_t k = 0; k < s->params.size(); ++k) {
            const Statement::ParamSlot& slot = s->params[k];
            // Usually the values come in the statement's order, spelled as in it.
            const BindValue* found = k < binds.size() && binds[k].name == slot.name ? &binds[k] : nullptr;
            // Falls back to a search by name without case. For ":a, :b" with values given as B, A,
            // slot 0 finds A at position 1 and slot 1 finds B at position 0. A parameter without a
            // value becomes NULL, and values that match no parameter are ignored.
            for (std::size_t b = 0; !found && b < binds.size(); ++b) {
                if (binds[b].name.compare(slot.upper, Qt::CaseInsensitive) == 0)
                    found = &binds[b];
            }
            if (found)
                bindValue(s->stmt, slot.index, found->value);
            else
                sqlite3_bind_null(s->stmt, slot.index);
        }
        // Set before the cursor exists, because its constructor may already release the statement.
        s->busy = true;
        return std::make_unique<SqliteCursor>(db_, std::move(s), sql);
    }

    void startTransaction() override { run("BEGIN"); }
    void commit() override { run("COMMIT"); }
    void rollback() override { run("ROLLBACK"); }
    // SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK. Asking it
    // also covers a transaction that SQLite ended itself after an error.
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

private:
    void run(const char* sql)
    {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        // raise() reads the message from the connection, so this copy can go first; freeing a null
        // pointer is harmless.
        sqlite3_free(error);
        if (rc != SQLITE_OK)
            raise(db_, rc, QString::fromLatin1(sql));
    }

    sqlite3* db_ = nullptr;
    // Entries stay until the session is destroyed.
    QHash<QString, std::shared_ptr<Statement>> cache_;
};

class SqliteDriver : public Driver {
public:
    std::unique_ptr<DriverSession> open(const ParamList& params) override
    {
        return std::make_unique<SqliteSession>(params.value(QStringLiteral("Database"), QStringLiteral(":memory:")));
    }
};

}  // namespace

// Sorts a declared type into a DbType by its words; the order of the tests matters. "LONG" alone
// is a Clob, while "LONG RAW" fails that exact test and becomes a Blob.
ColumnDesc columnDescFromDeclaredType(const QString& declared)
{
    ColumnDesc d;
    const QString t = declared.trimmed().toUpper();
    if (t.isEmpty())
        return d;
    // Captures one or two numbers in parentheses; the second may be negative. "NUMBER(10,2)" gives
    // 10 and 2, "VARCHAR2(40)" gives 40 and no second number.
    static const QRegularExpression args(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch m = args.match(t);
    const int first = m.hasMatch() ? m.captured(1).toInt() : 0;
    const bool hasSecond = m.hasMatch() && !m.captured(2).isEmpty();
    const int second = hasSecond ? m.captured(2).toInt() : 0;

    if (t.contains(u"CLOB") || t == u"LONG") {
        d.type = DbType::Clob;
    } else if (t.contains(u"BLOB") || t.contains(u"RAW")) {
        d.type = DbType::Blob;
    } else if (t.contains(u"CHAR") || t.contains(u"TEXT")) {
        d.type = DbType::Text;
        d.size = first;
    } else if (t.startsWith(u"DATE") || t.startsWith(u"TIMESTAMP")) {
        d.type = DbType::Date;
    } else if (t.startsWith(u"INT") || t == u"SMALLINT") {
        // Oracle's INTEGER is NUMBER(38).
        d.type = DbType::Number;
        d.precision = 38;
        d.scale = 0;
    } else {
        // NUMBER, NUMERIC, DECIMAL, REAL, FLOAT, DOUBLE... and anything else numeric-looking.
        d.type = DbType::Number;
        // "NUMBER(10)" gets precision 10 and scale 0. A bare "NUMBER" keeps the description's
        // default precision and scale, as does "FLOAT(126)", whose number is not read as a decimal
        // precision.
        if (m.hasMatch() && (t.startsWith(u"NUMBER") || t.startsWith(u"NUMERIC") || t.startsWith(u"DEC"))) {
            d.precision = first;
            d.scale = hasSecond ? second : 0;
        }
    }
    return d;
}

std::shared_ptr<Driver> makeSqliteDriver()
{
    return std::make_shared<SqliteDriver>();
}

}  // namespace erp
