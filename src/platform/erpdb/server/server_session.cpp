/*
 * Runs the ERP's statements on one PostgreSQL connection. A text is looked up in the statement
 * cache or parsed and translated, with the session itself answering the translator's questions
 * about tables, sequences and rights; it is then prepared on first use, bound and sent. Query rows
 * stream through a cursor that holds the connection, so a statement first settles the active
 * cursor, which reads its remaining rows into memory. Roles, transactions, blocks and DDL branch
 * off in execute. Cached statements and rights depend on the catalog and the role in force, so
 * both are dropped together when either changes.
 */
#include "server_session.h"

#include "platform/erpdb/password_hash.h"

#include "server_ddl.h"
#include "server_wait.h"
#include "platform/core/datetime.h"
#include "platform/erpdb/block.h"
#include "platform/erpdb/settings.h"
#include "platform/erpdb/sql/parser.h"

#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>

namespace erp::erpdb::server {
namespace {

// Type numbers as PostgreSQL's own catalog fixes them; the cursor compares them with PQftype to
// choose how a value's text is read.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kText = 25;
constexpr Oid kTimestamp = 1114;

QString text(const char* v, int n) { return QString::fromUtf8(v, n); }

// "2026-12-17 10:30:00" (fractions of a second read too).
TDateTime parseTimestamp(const char* v)
{
    // Fields that sscanf does not reach stay 0, so a date without a time reads as midnight. This
    // relies on the ISO datestyle that the session's constructor sets.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    std::sscanf(v, "%d-%d-%d %d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
    const TDateTime day = TDateTime::fromDate(QDate(y, mo, d));
    // The time becomes a fraction of a day: 10:30:00 is 37800 seconds, and 37800 / 86400 = 0.4375.
    return TDateTime(day.days + (h * 3600.0 + mi * 60.0 + s) / 86400.0);
}

// Gives a whole number as a 64-bit integer and anything else as a double: "42" takes the integer
// path, "12.00" is read as a double and then becomes the integer 12, "12.5" stays a double.
Variant parseNumber(const char* v, int n)
{
    // At most 15 characters go the direct way, which cannot overflow 64 bits. Longer texts and
    // those with a point or an exponent go through strtod.
    bool integral = n < 16;
    for (int k = 0; integral && k < n; ++k) integral = v[k] != '.' && v[k] != 'e' && v[k] != 'E';
    if (integral) return Variant(std::int64_t(std::strtoll(v, nullptr, 10)));
    const double d = std::strtod(v, nullptr);
    // A whole value read as a number keeps being a whole value, as the embedded engine gives it.
    if (d == std::trunc(d) && std::fabs(d) < 9.0e15) return Variant(std::int64_t(d));
    // Reached by fractions and by magnitudes from 9.0e15 up. Below that bound a double still holds
    // every whole number exactly, so the cast above loses nothing.
    return Variant(d);
}

// PostgreSQL accepts a custom setting only under a prefix with a dot, hence "erp."; the name's own
// dots become underscores, so "PKG.MODE" is kept as "erp.pkg_mode". Reading and writing package
// state must both go through here to meet at the same setting.
QString settingName(const QString& state)
{
    QString n = state.toLower();
    n.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QLatin1String("erp.") + n;
}

// Reads the catalog's column list: one line per column, with name, type number, precision, scale
// and length separated by tabs. The type number is cast straight to DbType, so the enum's values
// are part of the stored format and must not be renumbered.
std::vector<ColumnInfo> decodeColumns(const QString& stored)
{
    std::vector<ColumnInfo> out;
    for (const QString& line : stored.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // A line with fewer than five fields is skipped rather than read in part; fields after the
        // fifth are ignored.
        if (f.size() < 5) continue;
        ColumnInfo c;
        c.name = f[0];
        c.type = DbType(f[1].toInt());
        c.precision = f[2].toInt();
        c.scale = f[3].toInt();
        c.length = f[4].toInt();
        out.push_back(c);
    }
    return out;
}

// Quotes the parts on either side of the first dot separately. Quoting "A.B" as a whole would name
// one object with a dot in its name instead of B in schema A.
QString quotedName(const QString& qualified)
{
    const qsizetype dot = qualified.indexOf(QLatin1Char('.'));
    if (dot < 0) return sql::quoteIdentifier(qualified);
    return sql::quoteIdentifier(qualified.left(dot)) + QLatin1Char('.') + sql::quoteIdentifier(qualified.mid(dot + 1));
}

}  // namespace

// --- the cursor --------------------------------------------------------------------------------

class ServerCursor : public Cursor {
public:
    ServerCursor(ServerSession& session, std::shared_ptr<ServerStatement> statement)
        : session_(session), statement_(std::move(statement))
    {
        const auto& cols = statement_->translation.columns;
        kinds_.resize(cols.size());
    }
    // Over a result already read whole; the connection is not held.
    ServerCursor(ServerSession& session, std::shared_ptr<ServerStatement> statement, PgResult whole)
        : ServerCursor(session, std::move(statement))
    {
        whole_ = std::move(whole);
        // Marks the cursor as finished from the start, so its destructor neither drains the
        // connection nor reports to the session; another statement may be using the connection by
        // then.
        done_ = true;
    }
    // A cursor dropped before its last row still owns the connection's pending result. libpq
    // accepts no new command until PQgetResult has returned null, so the rest is drained before
    // the session forgets the cursor.
    ~ServerCursor() override
    {
        if (!done_) {
            // The rest of the result is read and dropped: the connection must be free again.
            drain();
            session_.cursorDone(this);
        }
    }
    const std::vector<ColumnInfo>& columns() const override { return statement_->translation.columns; }
    // Serves rows in the order the server sent them: first those that settle put aside, then an
    // error settle met after them, then the end, and otherwise the next row from the connection.
    // The error must come after the buffered rows, so that the reader sees it at the same place as
    // without settling.
    bool next() override
    {
        // row_ starts at -1, so the first call moves to row 0; an empty result returns false at
        // once.
        if (whole_) return ++row_ < PQntuples(whole_.get());
        if (!buffered_.empty()) {
            current_ = std::move(buffered_.front());
            buffered_.pop_front();
            return true;
        }
        if (error_) {
            std::exception_ptr e = error_;
            // Cleared before it is thrown, so the error is reported once; a further call finds
            // done_ set and returns false.
            error_ = nullptr;
            std::rethrow_exception(e);
        }
        if (done_) {
            current_.reset();
            return false;
        }
        return fetch();
    }
    // Reads a column of the current row from the server's text form. The server's type decides for
    // booleans, byte strings and timestamps; after that the column type declared by the
    // translation decides. SQL NULL, and a call before the first row or after the last streamed
    // one, give an empty Variant.
    Variant value(int column) const override
    {
        const PGresult* r = whole_ ? whole_.get() : current_.get();
        // In single-row mode each result carries one row, so its index is 0; only a result read
        // whole needs row_.
        const int row = whole_ ? row_ : 0;
        if (!r || row < 0 || PQgetisnull(r, row, column)) return Variant();
        const char* v = PQgetvalue(r, row, column);
        const int n = PQgetlength(r, row, column);
        const Oid type = PQftype(r, column);
        const DbType declared = statement_->translation.columns[size_t(column)].type;
        // Oracle's SQL has no boolean column type, so a server boolean is handed out as 1 or 0.
        if (type == kBool) return Variant(std::int64_t(v[0] == 't' ? 1 : 0));
        // The server's hex form starts with \x, which is skipped: the text \x4869 is 6 characters
        // long, and its last 4 give the two bytes 48 and 69.
        if (type == kBytea) return Variant(QByteArray::fromHex(QByteArray(v + 2, n - 2)));
        if (type == kTimestamp) {
            const TDateTime t = parseTimestamp(v);
            // A timestamp in a column declared as text keeps the server's spelling instead of
            // turning into a date value.
            if (declared == DbType::Text || declared == DbType::FixedChar || declared == DbType::Clob)
                return Variant(text(v, n));
            return Variant(t);
        }
        switch (declared) {
        case DbType::Number: return parseNumber(v, n);
        case DbType::Date: return Variant(parseTimestamp(v));
        case DbType::Blob: return Variant(QByteArray(v, n));
        case DbType::Unknown:
            // An untyped expression: the server's type tells.
            if (type == 1700 || type == 20 || type == 21 || type == 23 || type == 700 || type == 701) return parseNumber(v, n);
            return Variant(text(v, n));
        default: return Variant(text(v, n));
        }
    }
    // Reads the rest of the result into memory, so that the connection is free.
    void settle()
    {
        // fetch overwrites current_, and clears it at the end of the result. The row the reader
        // stands on is set aside and put back, so value() keeps working on it after another
        // statement has run.
        PgResult keep = std::move(current_);
        try {
            while (!done_ && fetch()) buffered_.push_back(std::move(current_));
        } catch (...) {
            // The error belongs to this cursor's query, not to the statement that made it settle,
            // so it is kept for the cursor's own next() instead of being thrown here.
            error_ = std::current_exception();
        }
        current_ = std::move(keep);
    }

private:
    PGconn* conn() { return session_.connectionRaw(); }
    // Discards results until PQgetResult returns null, which is libpq's sign that the command is
    // over and the connection can take another.
    void drain()
    {
        for (;;) {
            awaitReady(conn());
            PGresult* r = PQgetResult(conn());
            if (!r) return;
            PQclear(r);
        }
    }
    // Takes one row from the connection. In single-row mode rows arrive as PGRES_SINGLE_TUPLE and
    // the end as an empty PGRES_TUPLES_OK; any other status is a failure, which may come after
    // rows were already delivered.
    bool fetch()
    {
        awaitReady(conn());
        PgResult r(PQgetResult(conn()));
        // A null result means that nothing is left to read, and it is treated as a normal end.
        const auto status = r ? PQresultStatus(r.get()) : PGRES_TUPLES_OK;
        if (status == PGRES_SINGLE_TUPLE) {
            current_ = std::move(r);
            return true;
        }
        // The error is built while the result still exists and before drain reads on, since its
        // text comes from that result and the connection.
        EngineError failure = status == PGRES_TUPLES_OK ? EngineError(QString(), QString()) : serverError(r.get(), conn());
        const bool failed = status != PGRES_TUPLES_OK;
        r.reset();
        drain();
        done_ = true;
        current_.reset();
        // The cursor lets go of the connection before the error is thrown, so a failed query does
        // not leave the session with an active cursor.
        session_.cursorDone(this);
        if (failed) throw failure;
        return false;
    }

    ServerSession& session_;
    std::shared_ptr<ServerStatement> statement_;
    std::vector<int> kinds_;
    PgResult current_;
    // Rows that settle read ahead, oldest first.
    std::deque<PgResult> buffered_;
    PgResult whole_;  // a result read whole, and its current row
    int row_ = -1;
    // A failure settle met while reading ahead, held until the buffered rows have been handed out.
    std::exception_ptr error_;
    // Set once nothing of this cursor's result is left on the connection; from then on the cursor
    // no longer touches the session.
    bool done_ = false;
};

// --- the session -------------------------------------------------------------------------------

std::unique_ptr<ServerSession> ServerSession::logon(const QString& url, const QString& user, const QString& password,
                                                    const QString& clientInfo, int timeoutMs)
{
    // The name is trimmed and put in upper case before it is used, so " scott " logs on as SCOTT,
    // and that form also becomes the session's user.
    const QString name = user.trimmed().toUpper();
    if (name.isEmpty() || password.isEmpty())
        throw EngineError(QStringLiteral("ORA-01017"), QStringLiteral("invalid username/password; logon denied"));
    PgConnection c = connect(url, name, password, clientInfo, timeoutMs);
    // Set before the query below, so that the check for an ERP user already runs under the
    // caller's limit. With 0 the limit that connect leaves in place stays.
    if (timeoutMs > 0) server::setStatementTimeout(c.get(), timeoutMs);
    // A logon that is no ERP user (the server's own roles) is refused as a wrong password is.
    PgResult r = exec(c.get(), "SELECT administrator FROM erpdb.erp_user WHERE name = session_user");
    if (PQntuples(r.get()) != 1)
        throw EngineError(QStringLiteral("ORA-01017"), QStringLiteral("invalid username/password; logon denied"));
    const bool admin = PQgetvalue(r.get(), 0, 0)[0] == 't';
    return std::make_unique<ServerSession>(std::move(c), url, name, admin);
}

std::unique_ptr<ServerSession> ServerSession::owner(const QString& url)
{
    PgConnection c = connect(url);
    // As on the embedded engine, the administration session is the ERP's first administrator,
    // when the URL's login may act as another user (a superuser); else the login itself.
    PgResult first = exec(c.get(), "SELECT name FROM erpdb.erp_user WHERE administrator ORDER BY name LIMIT 1");
    if (PQntuples(first.get()) == 1) {
        const QByteArray sql = "SET SESSION AUTHORIZATION " + sql::quoteIdentifier(QString::fromUtf8(PQgetvalue(first.get(), 0, 0))).toUtf8();
        // The outcome is not looked at, since a login without the right to switch is expected
        // here. session_user is asked afterwards and names whichever user is then in force.
        run(c.get(), sql);
    }
    PgResult r = exec(c.get(), "SELECT session_user");
    const QString name = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    return std::make_unique<ServerSession>(std::move(c), url, name.toUpper(), true);
}

ServerSession::ServerSession(PgConnection connection, QString url_, QString user_, bool administrator_)
    : user(std::move(user_)), url(std::move(url_)), administrator(administrator_), conn_(std::move(connection))
{
    // Timestamps as the cursor reads them; the engine's functions found by their bare names.
    // Statements are planned for their bind values every time, as the embedded engine plans them:
    // the module's filters (DECODE(:X, 0, COL, :X), a mode that switches a branch off) only reach
    // an index once the values are known. Short statements gain nothing from compiling them.
    exec(conn_.get(),
         "SET datestyle TO ISO, YMD; SET search_path TO erpdb, public; SET intervalstyle TO postgres;"
         " SET plan_cache_mode TO force_custom_plan; SET jit TO off");
    // A row another workstation holds is waited for as long as the embedded engine waits for its
    // file lock, then refused as busy; never forever.
    exec(conn_.get(), QByteArray("SET lock_timeout TO ") + QByteArray::number(engineSettings().busyTimeoutMs));
}

ServerSession::~ServerSession()
{
    // A cursor may outlive its session. Once settled it serves its rows from memory and never uses
    // its reference to the session again, not even in its destructor.
    if (active_) active_->settle();
    cache_.clear();
}

// Settles the active cursor first, so the caller may send a command at once. Code running inside
// the cursor must use connectionRaw instead, or settling would call itself through fetch.
PGconn* ServerSession::connection()
{
    settle();
    return conn_.get();
}

PGconn* ServerSession::connectionRaw() { return conn_.get(); }

void ServerSession::settle()
{
    // Reading to the end makes the cursor call cursorDone, which sets active_ back to null, so a
    // second call does nothing.
    if (active_) active_->settle();
}

void ServerSession::cursorDone(ServerCursor* cursor)
{
    // Compared first, so that a cursor which is not the active one cannot clear another's place.
    if (active_ == cursor) active_ = nullptr;
}

void ServerSession::runScript(const QByteArray& sql)
{
    exec(connection(), sql);
    forgetCatalog();
}

void ServerSession::forgetCatalog()
{
    objects_.clear();
    // Goes together with DEALLOCATE ALL: a cached statement carries the name of its prepared form,
    // and running it after the server dropped that name would fail.
    cache_.clear();
    // Prepared statements may name objects that changed.
    PgResult r = run(conn_.get(), "DEALLOCATE ALL");
}

// --- catalog -----------------------------------------------------------------------------------

const ServerSession::Known* ServerSession::lookup(const QString& name)
{
    auto it = objects_.find(name);
    if (it == objects_.end()) {
        // A plain bound on memory: past 4096 names the whole hash is dropped and refills as names
        // are asked for.
        if (objects_.size() > 4096) objects_.clear();
        PgResult r = exec(connection(),
                          "SELECT kind, temporary, delete_on_commit, table_name, columns,"
                          "  CASE WHEN kind = 'SEQUENCE' THEN erpdb.may(name, 'USAGE')"
                          "       WHEN kind IN ('TABLE', 'VIEW') THEN erpdb.may(name, 'SELECT') END,"
                          "  kind = 'TABLE' AND erpdb.may(name, 'INSERT'),"
                          "  kind = 'TABLE' AND erpdb.may(name, 'UPDATE'),"
                          "  kind = 'TABLE' AND erpdb.may(name, 'DELETE')"
                          " FROM erpdb.object WHERE name = $1",
                          {name.toUtf8()});
        Known k;
        if (PQntuples(r.get()) == 1) {
            auto info = std::make_shared<ObjectInfo>();
            info->name = name;
            const QString kind = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
            info->kind = kind == QLatin1String("VIEW")       ? ObjectInfo::Kind::View
                         : kind == QLatin1String("SEQUENCE") ? ObjectInfo::Kind::Sequence
                         : kind == QLatin1String("INDEX")    ? ObjectInfo::Kind::Index
                                                             : ObjectInfo::Kind::Table;
            info->temporary = PQgetvalue(r.get(), 0, 1)[0] == 't';
            info->deleteOnCommit = PQgetvalue(r.get(), 0, 2)[0] == 't';
            info->table = QString::fromUtf8(PQgetvalue(r.get(), 0, 3));
            info->columns = decodeColumns(QString::fromUtf8(PQgetvalue(r.get(), 0, 4)));
            // For an index the SELECT column is NULL, which libpq hands out as an empty string;
            // its first character is not 't', so the right reads as refused.
            auto yes = [&](int c) { return PQgetvalue(r.get(), 0, c)[0] == 't'; };
            k.info = std::move(info);
            k.select = yes(5);
            k.insert = yes(6);
            k.update = yes(7);
            k.remove = yes(8);
        }
        // A name that was not found is stored too, with a null info, so asking again costs no
        // query. forgetCatalog is what lets a later CREATE of that name be seen.
        it = objects_.insert(name, k);
    }
    return it->info ? &*it : nullptr;
}

// Resolves a table or view for the translator. Without the SELECT right the answer is null, the
// same as for a name that does not exist.
const ObjectInfo* ServerSession::relation(const QString& name)
{
    const Known* k = lookup(name);
    if (!k || (k->info->kind != ObjectInfo::Kind::Table && k->info->kind != ObjectInfo::Kind::View) || !k->select)
        return nullptr;
    // Done during translation, so that the session's own table exists before the statement that
    // names it is prepared.
    if (k->info->temporary) ensureTemporary(*k->info);
    return k->info.get();
}

const ObjectInfo* ServerSession::sequence(const QString& name)
{
    const Known* k = lookup(name);
    // For a sequence, select holds the USAGE right, as the query in lookup fills it.
    if (!k || k->info->kind != ObjectInfo::Kind::Sequence || !k->select) return nullptr;
    return k->info.get();
}

bool ServerSession::mayWrite(const ObjectInfo& object, const QString& privilege)
{
    const Known* k = lookup(object.name);
    if (!k) return false;
    if (privilege == QLatin1String("INSERT")) return k->insert;
    if (privilege == QLatin1String("UPDATE")) return k->update;
    if (privilege == QLatin1String("DELETE")) return k->remove;
    return false;
}

void ServerSession::ensureTemporary(const ObjectInfo& object)
{
    // The global temporary table's rows of this session live in a table of the session's own,
    // shaped as the shared definition.
    if (temporaries_.contains(object.name)) return;
    // The new table takes the shared table's name. PostgreSQL searches a session's temporary
    // schema before the search path, so later statements reach the session's own rows without any
    // change to their text.
    exec(connection(), (QLatin1String("CREATE TEMP TABLE IF NOT EXISTS ") + sql::quoteIdentifier(object.name)
                        + QLatin1String(" (LIKE ") + quotedName(object.name) + QLatin1String(" INCLUDING DEFAULTS) ON COMMIT ")
                        + (object.deleteOnCommit ? QLatin1String("DELETE ROWS") : QLatin1String("PRESERVE ROWS")))
                           .toUtf8());
    temporaries_ << object.name;
}

// --- statements --------------------------------------------------------------------------------

std::shared_ptr<CompiledStatement> ServerSession::compile(sql::Translation translation)
{
    auto st = std::make_shared<ServerStatement>();
    st->action = translation.kind == sql::Translation::Kind::Insert   ? Action::Insert
                 : translation.kind == sql::Translation::Kind::Update ? Action::Update
                 : translation.kind == sql::Translation::Kind::Delete ? Action::Delete
                                                                      : Action::Other;
    st->translation = std::move(translation);
    return st;
}

// Looks up by the exact text, so two spellings of one statement are two entries. Null means that
// the statement is not translatable, which callers must handle.
std::shared_ptr<ServerStatement> ServerSession::statement(const QString& text)
{
    auto it = cache_.find(text);
    if (it != cache_.end()) return *it;
    const sql::Statement st = sql::parseStatement(text);
    if (!sql::isTranslatable(st)) return nullptr;
    return statement(text, st);
}

std::shared_ptr<ServerStatement> ServerSession::statement(const QString& text, const sql::Statement& st)
{
    auto p = std::static_pointer_cast<ServerStatement>(compile(sql::translateStatement(st, *this)));
    // Clearing the cache does not end a statement in use: cursors and callers hold it through
    // their own shared pointers.
    if (cache_.size() > 512) cache_.clear();
    cache_.insert(text, p);
    return p;
}

void ServerSession::prepare(ServerStatement& st)
{
    if (!st.name.isEmpty()) return;
    // The counter never goes back, so a name is not used twice on one connection.
    const QByteArray name = "erp_" + QByteArray::number(++statements_);
    // Type 0 asks the server to infer the parameter's type from the statement.
    st.types.assign(size_t(st.translation.params.size()), 0);
    // A bind whose type nothing in the statement tells (":X IS NULL" alone) is a text.
    for (int attempt = 0;; ++attempt) {
        PgResult r;
        if (PQsendPrepare(conn_.get(), name.constData(), st.translation.sql.constData(), int(st.types.size()),
                          st.types.data()))
            r = collect(conn_.get());
        if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) break;
        const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        const QString message = QString::fromUtf8(PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY));
        const qsizetype at = message.indexOf(QLatin1Char('$'));
        // 42P18 is PostgreSQL's code for a parameter of undetermined type, and the message names
        // it: "... parameter $2" gives k = 2, so types[1] becomes text and the statement is
        // prepared again. A parameter is fixed at most once, so the loop ends.
        if (state && qstrcmp(state, "42P18") == 0 && at >= 0 && attempt < int(st.types.size())) {
            const int k = message.mid(at + 1).toInt();
            if (k >= 1 && k <= int(st.types.size()) && st.types[size_t(k - 1)] == 0) {
                st.types[size_t(k - 1)] = kText;
                continue;
            }
        }
        throw serverError(r.get(), conn_.get(), st.action);
    }
    // Set only after success, so a statement that failed to prepare is tried afresh next time.
    st.name = name;
}

// Lists the bind values in the order of the translated parameters, $1 first. An entry without a
// value is sent as a null pointer, which libpq takes as SQL NULL.
std::vector<std::optional<QByteArray>> ServerSession::values(const ServerStatement& st, const BindLookup& lookup) const
{
    std::vector<std::optional<QByteArray>> out;
    out.reserve(size_t(st.translation.params.size()));
    for (const QString& p : st.translation.params) {
        const Variant* v = lookup(p);
        // A missing bind is not the same as a NULL one: it is refused here, before anything is
        // sent.
        if (!v) throw EngineError(QStringLiteral("ORA-01008"), QStringLiteral("not all variables bound (:%1)").arg(p));
        out.push_back(serverText(*v));
    }
    return out;
}

// The body must return a value, since it is held while the savepoint is released. The body must
// also have finished with the connection when it returns, or the RELEASE could not be sent.
template <typename F>
auto ServerSession::statementAtomic(F&& body)
{
    // Outside a transaction the server already makes each single statement atomic, so no savepoint
    // is needed.
    if (PQtransactionStatus(conn_.get()) != PQTRANS_INTRANS) return body();
    exec(conn_.get(), "SAVEPOINT erpdb_statement");
    try {
        auto result = body();
        exec(conn_.get(), "RELEASE SAVEPOINT erpdb_statement");
        return result;
    } catch (...) {
        // A failed statement leaves the transaction refusing all commands until it is rolled back
        // to a savepoint. ROLLBACK TO keeps the savepoint itself, so RELEASE follows to remove it.
        run(conn_.get(), "ROLLBACK TO SAVEPOINT erpdb_statement; RELEASE SAVEPOINT erpdb_statement");
        throw;
    }
}

qint64 ServerSession::runCompiledDml(CompiledStatement& compiled, const BindLookup& lookup)
{
    auto& st = static_cast<ServerStatement&>(compiled);
    // Before the savepoint, because even SAVEPOINT cannot be sent while a cursor is still being
    // read.
    settle();
    const auto binds = values(st, lookup);
    return statementAtomic([&] {
        prepare(st);
        std::vector<const char*> raw;
        // raw points into binds, which must therefore stay alive and unchanged until the statement
        // is sent.
        for (const auto& v : binds) raw.push_back(v ? v->constData() : nullptr);
        PgResult r;
        if (PQsendQueryPrepared(conn_.get(), st.name.constData(), int(raw.size()), raw.data(), nullptr, nullptr, 0))
            r = collect(conn_.get());
        // If sending failed, r is still null; PQresultStatus reports that as a fatal error, so it
        // ends in the throw below.
        const auto status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw serverError(r.get(), conn_.get(), st.action);
        // PQcmdTuples gives the affected rows as text, "12" after an UPDATE of 12 rows, and an
        // empty string, read as 0, for a command that has no count.
        return qint64(QByteArray(PQcmdTuples(r.get())).toLongLong());
    });
}

// Returns as soon as the query is sent. An error the server finds while running it appears at the
// cursor's next(), not here.
std::unique_ptr<Cursor> ServerSession::runCompiledQuery(const std::shared_ptr<CompiledStatement>& compiled,
                                                        const BindLookup& lookup)
{
    auto st = std::static_pointer_cast<ServerStatement>(compiled);
    settle();
    const auto binds = values(*st, lookup);
    prepare(*st);
    std::vector<const char*> raw;
    for (const auto& v : binds) raw.push_back(v ? v->constData() : nullptr);
    resetWait(conn_.get());
    if (!PQsendQueryPrepared(conn_.get(), st->name.constData(), int(raw.size()), raw.data(), nullptr, nullptr, 0))
        throw serverError(nullptr, conn_.get());
    // libpq accepts this only straight after sending, before the first result is fetched; without
    // it the whole result would be collected in memory.
    PQsetSingleRowMode(conn_.get());
    auto cursor = std::make_unique<ServerCursor>(*this, std::move(st));
    // From here the cursor owns the connection, and the next statement settles it through this
    // pointer.
    active_ = cursor.get();
    return cursor;
}

std::unique_ptr<Cursor> ServerSession::open(const QString& text, const BindList& binds)
{
    auto st = statement(text);
    if (!st || st->translation.kind != sql::Translation::Kind::Query)
        throw EngineError(QStringLiteral("ORA-24374"), QStringLiteral("the statement is no query"));
    QHash<QString, const Variant*> index;
    return runCompiledQuery(st, hostBinds(binds, index));
}

// Lets the server cut the part out of the query. With two binds in the query the wrapper ends in
// OFFSET $3 LIMIT $4; skip 20 and count 10 then give rows 21 to 30. Parts fetched one after
// another fit together only if the query orders its rows completely.
std::unique_ptr<Cursor> ServerSession::openFrom(const QString& text, const BindList& binds, qint64 skip, qint64 count)
{
    auto base = statement(text);
    if (!base || base->translation.kind != sql::Translation::Kind::Query)
        throw EngineError(QStringLiteral("ORA-24374"), QStringLiteral("the statement is no query"));
    // The part is a statement of its own around the query, kept beside it; a key no statement
    // text can be.
    const QString key = QStringLiteral("\x01part\x01") + text;
    auto part = cache_.value(key);
    if (!part) {
        part = std::make_shared<ServerStatement>(*base);
        // The copy may carry the prepared name of the plain query; cleared, it is prepared under a
        // name of its own.
        part->name.clear();
        const auto n = base->translation.params.size();
        part->translation.sql = "SELECT * FROM (" + base->translation.sql + ") AS \"$part\" OFFSET $" +
                                QByteArray::number(n + 1) + " LIMIT $" + QByteArray::number(n + 2);
        part->translation.params << QStringLiteral("$part_skip") << QStringLiteral("$part_count");
        cache_.insert(key, part);
    }
    QHash<QString, const Variant*> index;
    const BindLookup host = hostBinds(binds, index);
    // A negative skip counts as 0, as PostgreSQL refuses a negative OFFSET.
    const Variant skipValue(std::int64_t(std::max<qint64>(skip, 0)));
    const Variant countValue = count > 0 ? Variant(std::int64_t(count)) : Variant();  // LIMIT NULL: no limit
    // Answers the two added parameters itself and passes other names to the caller's binds.
    const BindLookup lookup = [&](const QString& name) -> const Variant* {
        if (name == QLatin1String("$part_skip")) return &skipValue;
        if (name == QLatin1String("$part_count")) return &countValue;
        return host(name);
    };
    settle();
    const auto bound = values(*part, lookup);
    prepare(*part);
    std::vector<const char*> raw;
    for (const auto& v : bound) raw.push_back(v ? v->constData() : nullptr);
    PgResult r;
    if (PQsendQueryPrepared(conn_.get(), part->name.constData(), int(raw.size()), raw.data(), nullptr, nullptr, 0))
        r = collect(conn_.get());
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw serverError(r.get(), conn_.get());
    return std::make_unique<ServerCursor>(*this, std::move(part), std::move(r));
}

// Runs a statement of any kind. DML returns its affected rows and a block what its runner returns;
// queries, roles, transaction commands and DDL return 0. Translatable statements are tried first,
// and what no other branch takes goes to the DDL.
qint64 ServerSession::execute(const QString& text, const BindList& binds)
{
    QHash<QString, const Variant*> index;
    const BindLookup lookup = hostBinds(binds, index);
    // Only translated statements are in the cache, so a hit needs no parsing and can be nothing
    // but a query or DML.
    if (auto cached = cache_.value(text)) {
        if (cached->translation.kind == sql::Translation::Kind::Query) {
            auto c = open(text, binds);
            // The rows are dropped, but they are read to the end, so that an error on a late row
            // still reaches the caller.
            while (c->next()) {}
            return 0;
        }
        return runCompiledDml(*cached, lookup);
    }
    sql::Statement st = sql::parseStatement(text);
    if (sql::isTranslatable(st)) {
        auto p = statement(text, st);  // parsed once
        if (p->translation.kind == sql::Translation::Kind::Query) {
            auto c = runCompiledQuery(p, lookup);
            while (c->next()) {}
            return 0;
        }
        return runCompiledDml(*p, lookup);
    }
    if (auto* role = std::get_if<sql::SetRoleStmt>(&st.body)) {
        setRole(role->role, role->password);
        return 0;
    }
    if (auto* tx = std::get_if<sql::TransactionStmt>(&st.body)) {
        if (tx->commit) commit();
        else rollback();
        return 0;
    }
    if (auto* block = std::get_if<std::unique_ptr<sql::Block>>(&st.body)) {
        BlockRunner runner(*this, **block);
        return runner.run(lookup);
    }
    settle();
    executeServerDdl(*this, st);
    return 0;
}

// --- transactions ------------------------------------------------------------------------------

void ServerSession::setStatementTimeout(int milliseconds) { server::setStatementTimeout(conn_.get(), milliseconds); }

void ServerSession::startTransaction()
{
    // explicit_ stands for a transaction opened by this call. One that beginBlock opens for itself
    // does not set it.
    if (explicit_) throw EngineError(QString(), QStringLiteral("a transaction is already open"));
    exec(connection(), "BEGIN");
    explicit_ = true;
}

void ServerSession::commit()
{
    settle();
    // Cleared before the command, so the session does not count as in a transaction even if COMMIT
    // throws.
    explicit_ = false;
    // The server's own state decides, so a commit with no transaction open sends nothing.
    if (PQtransactionStatus(conn_.get()) != PQTRANS_IDLE) exec(conn_.get(), "COMMIT");
}

void ServerSession::rollback()
{
    settle();
    explicit_ = false;
    if (PQtransactionStatus(conn_.get()) != PQTRANS_IDLE) exec(conn_.get(), "ROLLBACK");
}

// Starts a block's work under a savepoint and returns its name. own tells whether a transaction
// had to be opened for it; the caller must hand both to endBlock or failBlock, so that a
// transaction that was already open is left open.
QByteArray ServerSession::beginBlock(bool& own)
{
    settle();
    own = PQtransactionStatus(conn_.get()) == PQTRANS_IDLE;
    if (own) exec(conn_.get(), "BEGIN");
    // Numbered, so that a nested block's savepoint does not hide the one around it.
    const QByteArray sp = "erpdb_block_" + QByteArray::number(++savepoints_);
    exec(conn_.get(), "SAVEPOINT " + sp);
    return sp;
}

void ServerSession::endBlock(const QByteArray& sp, bool own)
{
    settle();
    exec(conn_.get(), "RELEASE SAVEPOINT " + sp);
    if (own) exec(conn_.get(), "COMMIT");
}

void ServerSession::failBlock(const QByteArray& sp, bool own)
{
    settle();
    run(conn_.get(), "ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp);
    // The block's work is already undone at this point; the COMMIT just closes the transaction
    // that beginBlock opened.
    if (own) run(conn_.get(), "COMMIT");
}

// COMMIT and ROLLBACK end the transaction and its savepoints with it. A new transaction and a
// savepoint of the same name are set up at once, so that endBlock and failBlock still find sp; a
// later failure then undoes only the work done after this point.
void ServerSession::commitInBlock(bool rollbackWork, const QByteArray& sp)
{
    settle();
    exec(conn_.get(), rollbackWork ? "ROLLBACK" : "COMMIT");
    exec(conn_.get(), "BEGIN");
    exec(conn_.get(), "SAVEPOINT " + sp);
}

// Calls the routine as a function in a SELECT, with one numbered parameter per argument: two
// arguments give ($1, $2). The value it returns is dropped.
void ServerSession::callProcedure(const Routine& routine, const Args& args)
{
    QString sql = QLatin1String("SELECT ") + quotedName(routine.name) + QLatin1Char('(');
    std::vector<std::optional<QByteArray>> binds;
    for (size_t k = 0; k < args.size(); ++k) {
        sql += (k ? QLatin1String(", $") : QLatin1String("$")) + QString::number(k + 1);
        binds.push_back(serverText(args[k]));
    }
    sql += QLatin1Char(')');
    settle();
    // The comparison is there to give statementAtomic a value to hold; the result itself is not
    // needed.
    statementAtomic([&] { return exec(conn_.get(), sql.toUtf8(), binds).get() != nullptr; });
}

// --- session state -----------------------------------------------------------------------------

void ServerSession::setRole(const QString& role, const QString& password)
{
    const QString name = role.toUpper();
    PgResult r = exec(connection(), "SELECT erpdb.check_role_password($1, $2)", {name.toUtf8(), roleKey(name, password)});
    // The check answers NULL for a role that does not exist and false for a wrong password, which
    // become two different ORA- codes.
    if (PQgetisnull(r.get(), 0, 0))
        throw EngineError(QStringLiteral("ORA-01919"), QStringLiteral("role '%1' does not exist").arg(name));
    if (PQgetvalue(r.get(), 0, 0)[0] != 't')
        throw EngineError(QStringLiteral("ORA-01979"), QStringLiteral("missing or invalid password for role '%1'").arg(name));
    exec(conn_.get(), (QLatin1String("SET ROLE ") + sql::quoteIdentifier(name)).toUtf8());
    // SET ROLE puts one role in force in place of the former, so the list is replaced, not
    // extended.
    roles = QStringList{name};
    // The rights kept in objects_ were asked under the former role, and cached translations rest
    // on them.
    forgetCatalog();
}

Variant ServerSession::packageValue(const QString& name)
{
    // The second argument, true, makes a setting never written give NULL instead of an error. An
    // empty string counts as NULL too, which is how setPackageValue stores one.
    PgResult r = exec(connection(), "SELECT NULLIF(current_setting($1, true), '')", {settingName(name).toUtf8()});
    if (PQgetisnull(r.get(), 0, 0)) return Variant();
    const QString v = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Settings hold text, so the type is found again from the content: "5" comes back as an
    // integer, "2.5" as a double, and other text as it is.
    if (ok) return d == std::trunc(d) ? Variant(std::int64_t(d)) : Variant(d);
    return Variant(v);
}

void ServerSession::setPackageValue(const QString& name, const Variant& value)
{
    // The last argument, false, sets the value for the session rather than for the current
    // transaction alone.
    exec(connection(), "SELECT set_config($1, COALESCE($2, ''), false)",
         {settingName(name).toUtf8(), serverText(value)});
}

// Asks the server for the time, so that workstations with different clocks agree on it.
TDateTime ServerSession::sysdate()
{
    PgResult r = exec(connection(), "SELECT erpdb.erpdb_sysdate()");
    return parseTimestamp(PQgetvalue(r.get(), 0, 0));
}

}  // namespace erp::erpdb::server
