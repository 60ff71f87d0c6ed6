/*
 * Passes a session's work to one of two engines: the server session for a server URL, the embedded
 * SQLite one for a file. The logon picks the engine by the form of the path, and each constructor
 * fills one of the two pointers, so most methods test server_ and make the matching call on the
 * engine that is there. For the embedded engine the logon checks and the skipping and counting of
 * rows are done here. Reading a whole query and loading without triggers are built for both from
 * the smaller calls.
 */
#include "session.h"

#include "server/server_session.h"
#include "session_impl.h"
#include "sql/parser.h"
#include "trigger_pause.h"

namespace erp::erpdb {

std::unique_ptr<Session> Session::logon(const QString& path, const QString& user, const QString& password,
                                       const QString& clientInfo, int statementTimeoutMs)
{
    if (server::isServerUrl(path))
        return std::unique_ptr<Session>(new Session(server::ServerSession::logon(path, user, password, clientInfo, statementTimeoutMs)));
    ConnectionHandle db = openConnection(path, false);
    Catalog catalog(db.get());
    if (!catalog.isErpDatabase())
        throw EngineError(QStringLiteral("ORA-01034"), QStringLiteral("ORACLE not available (%1 is no ERP database)").arg(path));
    // The name is trimmed and upper-cased before the look-up, so " comprador " finds COMPRADOR;
    // the password is passed on as typed.
    const QString name = user.trimmed().toUpper();
    const auto record = catalog.user(name);
    // The same answer for an unknown user and a wrong password, as Oracle gives.
    if (!record || !verifyPassword(password, record->password))
        throw EngineError(QStringLiteral("ORA-01017"), QStringLiteral("invalid username/password; logon denied"));
    auto impl = std::make_unique<SessionImpl>(std::move(db), path, name, record->administrator);
    impl->clientInfo = clientInfo;
    // With 0 or less nothing is set, and SessionImpl falls back to the engine settings' timeout
    // whenever it checks the time.
    if (statementTimeoutMs > 0) impl->setStatementTimeout(statementTimeoutMs);
    return std::unique_ptr<Session>(new Session(std::move(impl)));
}

// callFunction() hands *owner to the routines it runs. The pointer stays good because a Session
// can be neither copied nor moved.
Session::Session(std::unique_ptr<SessionImpl> impl) : impl_(std::move(impl)) { impl_->owner = this; }
Session::Session(std::unique_ptr<server::ServerSession> server) : server_(std::move(server)) {}
Session::~Session() = default;

SessionImpl& Session::impl()
{
    if (!impl_) throw EngineError(QString(), QStringLiteral("a server session has no embedded engine"));
    return *impl_;
}

qint64 Session::execute(const QString& sql, const BindList& binds)
{
    return server_ ? server_->execute(sql, binds) : impl_->execute(sql, binds);
}

ResultSet Session::query(const QString& sql, const BindList& binds)
{
    ResultSet r;
    auto c = open(sql, binds);
    r.columns = c->columns();
    while (c->next()) {
        std::vector<Variant> row;
        row.reserve(r.columns.size());
        // The values are taken out before the next step, since the cursor holds one row at a time.
        for (size_t k = 0; k < r.columns.size(); ++k) row.push_back(c->value(int(k)));
        r.rows.push_back(std::move(row));
    }
    return r;
}

std::unique_ptr<Cursor> Session::open(const QString& sql, const BindList& binds)
{
    return server_ ? server_->open(sql, binds) : impl_->open(sql, binds);
}

namespace {

// The embedded engine's part of a result: the rows after the skipped ones, at most count.
class PartCursor : public Cursor {
public:
    // A count of 0 or less becomes -1, no limit. With a count of 3, left_ goes 3, 2, 1, 0 and the
    // fourth next() returns false without stepping the inner cursor, which then keeps its
    // statement open until this cursor goes.
    PartCursor(std::unique_ptr<Cursor> inner, qint64 count) : inner_(std::move(inner)), left_(count > 0 ? count : -1) {}
    const std::vector<ColumnInfo>& columns() const override { return inner_->columns(); }
    bool next() override
    {
        if (left_ == 0) return false;
        if (!inner_->next()) return false;
        if (left_ > 0) --left_;
        return true;
    }
    Variant value(int column) const override { return inner_->value(column); }
    void readRow(RowSink& sink) const override { inner_->readRow(sink); }

private:
    std::unique_ptr<Cursor> inner_;
    qint64 left_;  // -1: no limit
};

}  // namespace

std::unique_ptr<Cursor> Session::openFrom(const QString& sql, const BindList& binds, qint64 skip, qint64 count)
{
    if (server_) return server_->openFrom(sql, binds, skip, count);
    auto c = impl_->open(sql, binds);
    // With a skip of 2 this steps twice and the reader's first next() gives row 3. A result
    // shorter than the skip stops the loop, and the reader's next() then gives false again.
    for (qint64 i = 0; i < skip && c->next(); ++i) {}
    return std::make_unique<PartCursor>(std::move(c), count);
}

bool Session::isQuery(const QString& sql) { return sql::looksLikeQuery(sql); }

void Session::startTransaction() { server_ ? server_->startTransaction() : impl_->startTransaction(); }
void Session::commit() { server_ ? server_->commit() : impl_->commit(); }
void Session::rollback() { server_ ? server_->rollback() : impl_->rollback(); }
bool Session::inTransaction() const { return server_ ? server_->inTransaction() : impl_->inTransaction(); }

const QString& Session::user() const { return server_ ? server_->user : impl_->user; }
const QString& Session::databasePath() const { return server_ ? server_->url : impl_->path; }
bool Session::isAdministrator() const { return server_ ? server_->administrator : impl_->administrator; }
QStringList Session::enabledRoles() const { return server_ ? server_->roles : impl_->roles; }

Variant Session::packageValue(const QString& name) const
{
    // Reading and writing both upper-case the key, so a value is found whatever the case of the
    // name.
    return server_ ? server_->packageValue(name) : impl_->package.value(name.toUpper());
}
void Session::setPackageValue(const QString& name, const Variant& value)
{
    if (server_) server_->setPackageValue(name, value);
    else impl_->package.insert(name.toUpper(), value);
}

TDateTime Session::sysdate()
{
    if (server_) return server_->sysdate();
    // Inside a statement (a routine asking) the statement's moment; outside, the clock now.
    return impl_->depth > 0 ? TDateTime(impl_->statementClock()) : impl_->sysdate();
}

void Session::runEngineScript(const QString& sql)
{
    if (server_) {
        server_->runScript(sql.toUtf8());
        return;
    }
    if (!impl_->administrator) throw EngineError(QStringLiteral("ORA-01031"), QStringLiteral("insufficient privileges"));
    exec(impl_->db(), sql.toUtf8().constData());
    // The script may have changed tables or grants, so statements and answers cached before it are
    // dropped.
    impl_->clearCaches();
}

void Session::withoutTriggers(const std::function<void()>& load)
{
    if (!isAdministrator()) throw EngineError(QStringLiteral("ORA-01031"), QStringLiteral("insufficient privileges"));
    const bool own = !inTransaction();
    if (own) startTransaction();
    try {
        // Declared inside the try block, so when load throws, the pause is destroyed before the
        // handler rolls back.
        std::optional<TriggerPause> pause;
        if (server_) pause.emplace(server_->connection());
        else pause.emplace(impl_->db());
        load();
        // Resumed before the commit, so that the triggers' return belongs to the same transaction
        // as the load.
        pause->resume();
        if (server_) server_->forgetCatalog();
        else impl_->clearCaches();
    } catch (...) {
        // In a caller's transaction the exception is only passed on, and the caller decides what
        // becomes of the rows loaded so far.
        if (own) rollback();
        throw;
    }
    if (own) commit();
}

}  // namespace erp::erpdb
