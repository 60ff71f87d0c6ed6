/*
 * Runs statements for its attached queries on one driver session, reporting each to the monitor
 * first and removing secrets from what observers and error messages show. Statements reach the
 * session through session(), which first tries to replace one lost earlier; driver failures go on
 * to failed or rethrowRedacted. Result cursors come back wrapped, so errors while reading rows
 * take the same path. Closing shuts the queries before the session goes.
 */
#include "connection.h"

#include "query.h"

namespace erp {

// Forwards to the driver's cursor; a read error is redacted like any other, and a lost session
// is replaced as for any statement.
class RedactingCursor : public DriverCursor {
public:
    // Keeps a reference to the connection and its own copy of the secrets: the connection must
    // outlive the cursor, the caller's secrets need not.
    RedactingCursor(std::unique_ptr<DriverCursor> inner, Connection& connection, const DriverSession* origin,
                    StatementSecrets secrets)
        : inner_(std::move(inner)), connection_(connection), origin_(origin), secrets_(std::move(secrets))
    {
    }
    const std::vector<ColumnDesc>& columns() const override { return inner_->columns(); }
    bool next() override
    {
        try {
            return inner_->next();
        } catch (...) {
            // Nothing is returned after this call, so failed must leave by an exception, here and
            // in the other functions that end in it.
            connection_.failed(origin_, secrets_);
        }
    }
    Variant value(int column) const override { return inner_->value(column); }
    qint64 rowsAffected() const override { return inner_->rowsAffected(); }
    void readRow(RowSink& sink) const override { inner_->readRow(sink); }
    void setRowSet(int rows) override { inner_->setRowSet(rows); }
    void forgetRows(qint64 rows) override { inner_->forgetRows(rows); }

private:
    std::unique_ptr<DriverCursor> inner_;
    Connection& connection_;
    // Kept apart from the connection's current session, which may have been replaced since the
    // statement ran.
    const DriverSession* origin_;  // the session that runs the cursor's statement
    StatementSecrets secrets_;
};

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection()
{
    // Walks queries_ itself, so connectionGone must not attach or detach. The queries let go
    // before the session is destroyed; the disconnect hooks do not run here.
    for (Query* q : queries_)
        q->connectionGone();
    queries_.clear();
    session_.reset();
}

// Holds plain pointers without owning them, so a query must detach before it is destroyed. The
// check keeps a query from being closed twice.
void Connection::attach(Query* query)
{
    if (std::find(queries_.begin(), queries_.end(), query) == queries_.end())
        queries_.push_back(query);
}

void Connection::detach(Query* query)
{
    std::erase(queries_, query);
}

void Connection::open()
{
    if (session_)
        return;
    // Runs before params_ is read, so parameters the hook changes still count for this opening.
    if (beforeConnect)
        beforeConnect(*this);
    openSession();
}

void Connection::openSession()
{
    std::shared_ptr<Driver> driver = findDriver(params_.value(QStringLiteral("DriverID"), QStringLiteral("SQLite")));
    try {
        session_ = driver->open(params_);
    } catch (...) {
        rethrowRedacted();
    }
    try {
        // session_ is already set, so the hook can run statements. If it throws, the session is
        // dropped and the connection is not left half set up.
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        session_.reset();
        throw;
    }
}

void Connection::close()
{
    if (!session_)
        return;
    // The session still works at this point; an exception from the hook leaves the connection
    // open.
    if (beforeDisconnect)
        beforeDisconnect(*this);
    // A copy, because closing a query may change queries_ during the loop.
    const std::vector<Query*> queries = queries_;
    for (Query* q : queries)
        q->close();
    session_.reset();
    retired_.clear();
    // Otherwise the next session() would reconnect a connection that was closed on purpose.
    lost_ = false;
    if (afterDisconnect)
        afterDisconnect(*this);
}

DriverSession& Connection::session()
{
    // A session lost earlier that could not be replaced then: the next operation tries first.
    if (lost_ && !session_)
        reconnect();
    if (!session_)
        throw Error(QStringLiteral("Connection %1 is not open").arg(objectName()));
    return *session_;
}

void Connection::startTransaction()
{
    DriverSession& s = session();
    if (s.inTransaction())
        throw Error(QStringLiteral("A transaction is already active"));
    monitor_.report({QStringLiteral("START TRANSACTION"), {}});
    try {
        s.startTransaction();
    } catch (...) {
        // Lost before anything was in the transaction: nothing to lose, it starts on the new one.
        const std::optional<DatabaseError> lost = lostFailure();
        if (!lost)
            rethrowRedacted();
        replaceLost(*lost, &s);
        try {
            // Uses session_ and not s, which refers to the session that was lost. There is one
            // retry; a second failure goes to failed.
            session_->startTransaction();
        } catch (...) {
            failed(session_.get());
        }
    }
}

void Connection::commit()
{
    // Without a transaction this does nothing, not even a monitor entry; rollback behaves the
    // same, so cleanup code may call it unconditionally.
    if (!inTransaction())
        return;
    monitor_.report({QStringLiteral("COMMIT"), {}});
    try {
        // Not repeated on a new session as startTransaction is: the work belonged to the old
        // session's transaction.
        session_->commit();
    } catch (...) {
        failed(session_.get());
    }
}

void Connection::rollback()
{
    if (!inTransaction())
        return;
    monitor_.report({QStringLiteral("ROLLBACK"), {}});
    try {
        session_->rollback();
    } catch (...) {
        failed(session_.get());
    }
}

bool Connection::inTransaction() const
{
    // Looks at session_ directly, so that asking never triggers a reconnect.
    return session_ && session_->inTransaction();
}

void Connection::addSecret(const QString& text)
{
    if (!text.isEmpty() && !secrets_.contains(text))
        secrets_ << text;
}

QStringList Connection::secretTexts(const StatementSecrets& extra) const
{
    QStringList all = secrets_;
    // Read at each call, so a password changed in params_ is covered from then on.
    const QString password = params_.value(QStringLiteral("Password"));
    if (!password.isEmpty())
        all << password;
    all << extra.texts;
    return all;
}

// Call only from a catch block: the bare throw needs an exception in flight. Types are kept so
// that callers can still catch them, with ConversionError ahead of its base Error. Exceptions
// outside these clauses, such as Abort, pass through unchanged.
void Connection::rethrowRedacted(const StatementSecrets& extra) const
{
    const QStringList secrets = secretTexts(extra);
    try {
        throw;
    } catch (const DatabaseError& e) {
        DatabaseError redacted(e.code(), redactText(e.databaseText(), secrets), redactText(e.message(), secrets));
        // The constructor does not take the lost flag, so it is carried over by hand.
        throw redacted.setConnectionLost(e.connectionLost());
    } catch (const ConversionError& e) {
        throw ConversionError(redactText(e.message(), secrets));
    } catch (const Error& e) {
        const QString redacted = redactText(e.message(), secrets);
        // An untouched message rethrows the original object, which keeps any more derived type;
        // only a changed one becomes a plain Error.
        if (redacted == e.message())
            throw;
        throw Error(redacted);
    }
}

void Connection::report(const QString& sql, const std::vector<BindValue>& binds, const StatementSecrets& secrets)
{
    if (!monitor_.hasObservers())
        return;
    const QStringList texts = secretTexts(secrets);
    // Works on a copy of the binds, so masking never reaches the values sent to the database.
    MonitoredStatement shown{redactText(sql, texts), binds};
    for (BindValue& b : shown.params) {
        // A parameter named as secret is masked whole, whatever its type; other texts only lose
        // the secret parts, and other types are shown as they are.
        if (secrets.paramNames.contains(b.name, Qt::CaseInsensitive))
            b.value = QString::fromUtf16(kRedacted);
        else if (b.value.type() == Variant::Type::Text)
            b.value = redactText(b.value.toString(), texts);
    }
    monitor_.report(shown);
}

std::unique_ptr<DriverCursor> Connection::execute(const QString& sql, const std::vector<BindValue>& binds,
                                                  const StatementSecrets& secrets)
{
    DriverSession& s = session();
    // Reported before running, so a statement that fails is seen too.
    report(sql, binds, secrets);
    try {
        return std::make_unique<RedactingCursor>(s.execute(sql, binds), *this, &s, secrets);
    } catch (...) {
        failed(&s, secrets);
    }
}

// Same path as execute, but the driver gets rowSet as well; failures while later rows are read
// surface in RedactingCursor::next.
std::unique_ptr<DriverCursor> Connection::openOnDemand(const QString& sql, const std::vector<BindValue>& binds,
                                                       int rowSet, const StatementSecrets& secrets)
{
    DriverSession& s = session();
    report(sql, binds, secrets);
    try {
        return std::make_unique<RedactingCursor>(s.openOnDemand(sql, binds, rowSet), *this, &s, secrets);
    } catch (...) {
        failed(&s, secrets);
    }
}

qint64 Connection::executeDirect(const QString& sql, const std::vector<BindValue>& binds, const StatementSecrets& secrets)
{
    // The temporary cursor lives until the end of this statement, long enough to read the count,
    // and is then released.
    return execute(sql, binds, secrets)->rowsAffected();
}

}  // namespace erp
