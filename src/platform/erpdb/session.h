#pragma once
// Session: one database session of the ERP database: the embedded one (a file, on its own SQLite
// connection) or the server (a "postgresql://" URL, on its own server connection).
// It runs statements in the ERP's Oracle dialect (translated to SQLite, see translator.h) with
// named (:NAME) or numbered (:1) binds, and keeps the session's state: the user, the enabled
// roles, package state (name -> Variant, e.g. the current company) and the server clock.
//
//   auto s = erp::erpdb::Session::logon("/data/erp.db", "COMPRADOR", password);  // ORA-01017
//   s->execute("SET ROLE TAURA_USER IDENTIFIED BY " + rolePassword);
//   s->execute("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(:empresa); END;", {{"empresa", 1.0}});
//   ResultSet r = s->query("SELECT SYSDATE \"Data\" FROM DUAL");
//
// Transactions: each statement commits on its own unless startTransaction() opened one
// (BEGIN IMMEDIATE: the write lock is taken at once, so concurrent writers wait for each other).
// A block's COMMIT commits everything pending and, inside an explicit transaction, opens a new
// one at once. One Session belongs to one thread at a time.

#include "cursor.h"
#include "types.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace erp::erpdb {

class SessionImpl;
namespace server {
class ServerSession;
}

class Session {
public:
    // Opens the database file at path (or the server database a "postgresql://" URL names) and
    // checks user and password ("ORA-01017: invalid username/password; logon denied" when they
    // do not match). clientInfo is what the client says of itself at the logon (on the server
    // its application_name); the session's SQL reads it as erpdb_client_info().
    // statementTimeoutMs bounds every statement of the session, the logon included (0: the
    // engine's default, EngineSettings::statementTimeoutMs); one that passes it fails with
    // ORA-03156, one the user stops waiting for with ORA-01013.
    static std::unique_ptr<Session> logon(const QString& path, const QString& user, const QString& password,
                                          const QString& clientInfo = QString(), int statementTimeoutMs = 0);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs a DML or DDL statement, an anonymous block, SET ROLE, GRANT, COMMIT or ROLLBACK.
    // Returns the rows inserted, updated or deleted (0 for the others; a block returns the rows
    // its last DML statement touched).
    qint64 execute(const QString& sql, const BindList& binds = {});
    // Runs a SELECT and reads its whole result.
    ResultSet query(const QString& sql, const BindList& binds = {});
    // Runs a SELECT and returns its rows one at a time.
    std::unique_ptr<Cursor> open(const QString& sql, const BindList& binds = {});
    // Runs a SELECT and returns its rows from the one after the first skip on, at most count of
    // them (0: all that follow), for a reader that takes a result in parts. The server skips
    // the rows itself and sends the part whole, leaving the connection free; the embedded
    // engine steps past them and keeps stepping as the rows are read.
    std::unique_ptr<Cursor> openFrom(const QString& sql, const BindList& binds, qint64 skip, qint64 count);
    // True when sql is a SELECT (or WITH) statement, i.e. one for query()/open().
    static bool isQuery(const QString& sql);

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    const QString& user() const;
    const QString& databasePath() const;
    bool isAdministrator() const;
    QStringList enabledRoles() const;

    // Package state of this session; names are free-form (by convention "SCHEMA.PACKAGE.NAME").
    Variant packageValue(const QString& name) const;  // null when never set
    void setPackageValue(const QString& name, const Variant& value);

    // The server clock: the database's pinned moment when there is one, else the machine's
    // local time. Fixed for the duration of one statement, as Oracle's SYSDATE.
    TDateTime sysdate();

    // Whether the session runs on the server engine.
    bool isServer() const { return server_ != nullptr; }
    // Runs a script in the engine's own SQL, SQLite's or PostgreSQL's (the schema's triggers, the
    // server's functions). Administrators only on the embedded engine.
    void runEngineScript(const QString& sql);
    // Runs load with the tables' triggers off (a bulk load of rows that are history already: no
    // history, no checks), in one transaction that commits when load returns and rolls back when
    // it throws; inside the caller's transaction when one is open. Administrators only.
    void withoutTriggers(const std::function<void()>& load);

    SessionImpl& impl();  // the embedded engine's session (not for server sessions)

private:
    friend class Database;
    explicit Session(std::unique_ptr<SessionImpl> impl);
    explicit Session(std::unique_ptr<server::ServerSession> server);
    std::unique_ptr<SessionImpl> impl_;
    std::unique_ptr<server::ServerSession> server_;
};

}  // namespace erp::erpdb
