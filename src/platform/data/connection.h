#pragma once
// Connection: one database session through a driver picked by the "DriverID" parameter.
// It runs every statement of the queries bound to it, holds the session's single
// transaction, reports each statement to its monitor and keeps secrets out of the monitor
// and out of error messages: the "Password" parameter, any text registered with addSecret,
// and whatever secret text or parameter a query names for its own statements.
// Outside an explicit transaction each statement commits on its own.
//
// A lost session (the driver marks the failure, DatabaseError::connectionLost) is replaced at
// once: the connection opens a new one through the same parameters (a multi-host server URL
// reaches whichever server now takes writes), runs afterConnect and afterReconnect again, and
// raises ConnectionLost for the failed operation. What the lost session's transaction held is
// gone and is never replayed; only a transaction found lost at its very start, with nothing in
// it yet, is started again on the new session. When no new session opens, the next operation
// tries again first.

#include "driver.h"
#include "param_list.h"
#include "statement_monitor.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace erp {

class Query;
class RedactingCursor;

// Secrets that one statement adds to the connection's own.
struct StatementSecrets {
    QStringList texts;        // replaced wherever they appear
    QStringList paramNames;   // parameters whose values are never shown
};

class Connection : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(Connection&)>;

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    ParamList& params() { return params_; }
    const ParamList& params() const { return params_; }
    void setParams(ParamList params) { params_ = std::move(params); }
    QString param(const QString& name) const { return params_.value(name); }
    void setParam(const QString& name, const QString& value) { params_.set(name, value); }

    // Opens the session: beforeConnect, the driver's open, afterConnect. An error in
    // afterConnect (the session's own set-up) closes the session again and propagates.
    void open();
    // Closes every query bound to the connection, then the session (an open transaction is
    // rolled back by the database).
    void close();
    bool connected() const { return session_ != nullptr; }
    void setConnected(bool connected) { connected ? open() : close(); }

    void startTransaction();  // raises when one is already open
    void commit();            // no-op without a transaction
    void rollback();          // no-op without a transaction
    bool inTransaction() const;

    // Opens a new session in place of a lost one (nothing when the session is sound); raises
    // ConnectionLost when the database cannot be reached.
    void reconnect();
    // The session was lost and no new one opened yet.
    bool lost() const { return lost_; }

    StatementMonitor& monitor() { return monitor_; }
    // A text that must never be shown (a role password the session sends in a statement).
    void addSecret(const QString& text);
    void removeSecret(const QString& text) { secrets_.removeAll(text); }

    // Runs one statement; the cursor is the driver's, with errors on reading redacted.
    std::unique_ptr<DriverCursor> execute(const QString& sql, const std::vector<BindValue>& binds,
                                          const StatementSecrets& secrets = {});
    // Runs a query whose rows are read rowSet at a time while other statements run (see
    // DriverSession::openOnDemand).
    std::unique_ptr<DriverCursor> openOnDemand(const QString& sql, const std::vector<BindValue>& binds, int rowSet,
                                               const StatementSecrets& secrets = {});
    // Runs one statement that returns no rows; gives the rows it touched (-1 when not DML).
    qint64 executeDirect(const QString& sql, const std::vector<BindValue>& binds = {},
                         const StatementSecrets& secrets = {});

    // Every secret text in force for a statement with these extra secrets.
    QStringList secretTexts(const StatementSecrets& extra = {}) const;
    // Rethrows the current exception with secrets removed from its message; use in a catch.
    [[noreturn]] void rethrowRedacted(const StatementSecrets& extra = {}) const;

    Event beforeConnect;
    Event afterConnect;
    Event beforeDisconnect;
    Event afterDisconnect;
    // After afterConnect, when the session opened in place of a lost one.
    Event afterReconnect;

private:
    friend class RedactingCursor;
    friend class Query;
    void attach(Query* query);
    void detach(Query* query);
    DriverSession& session();
    void report(const QString& sql, const std::vector<BindValue>& binds, const StatementSecrets& secrets);
    void openSession();  // the driver's open, then afterConnect
    // In a catch: the failure when it says the session is lost (a ConnectionLost goes on as it is).
    static std::optional<DatabaseError> lostFailure();
    // Opens a new session in place of origin, lost by that failure; raises ConnectionLost when
    // none opens, or when origin had been replaced already (a cursor of a lost session). Gives
    // the failure with secrets removed.
    DatabaseError replaceLost(const DatabaseError& failure, const DriverSession* origin);
    // In a catch: the failure as the caller sees it, ConnectionLost for a lost session.
    [[noreturn]] void failed(const DriverSession* origin, const StatementSecrets& secrets = {});

    ParamList params_;
    std::unique_ptr<DriverSession> session_;
    // Lost sessions, kept until close: cursors read from them still refer to them.
    std::vector<std::unique_ptr<DriverSession>> retired_;
    bool lost_ = false;
    StatementMonitor monitor_;
    QStringList secrets_;
    std::vector<Query*> queries_;
};

}  // namespace erp
