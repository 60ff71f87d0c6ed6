#pragma once
// Connection: one database session through a driver picked by the "DriverID" parameter.
// It runs every statement of the queries bound to it, holds the session's single
// transaction, reports each statement to its monitor and keeps secrets out of the monitor
// and out of error messages: the "Password" parameter, any text registered with addSecret,
// and whatever secret text or parameter a query names for its own statements.
// Outside an explicit transaction each statement commits on its own.

#include "driver.h"
#include "param_list.h"
#include "statement_monitor.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace erp {

class Query;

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

private:
    friend class Query;
    void attach(Query* query);
    void detach(Query* query);
    DriverSession& session();
    void report(const QString& sql, const std::vector<BindValue>& binds, const StatementSecrets& secrets);

    ParamList params_;
    std::unique_ptr<DriverSession> session_;
    StatementMonitor monitor_;
    QStringList secrets_;
    std::vector<Query*> queries_;
};

}  // namespace erp
