#pragma once
// ServerSession: one session of the ERP database on the server (PostgreSQL). It runs the same
// Oracle-dialect statements as the embedded engine, through the same parser and translator
// (written for the server), with the same binds, blocks, package state and ORA- codes.
//
// The ERP's users are the server's logons; the module's role is a server role that a user sets
// after the role's password is checked; objects and their Oracle column types are recorded in
// the engine's catalog (schema erpdb) when the ERP's DDL creates them.
//
// Results stream row by row (the server's single-row mode). One statement runs at a time on a
// connection: a cursor still being read when another statement starts is read to its end into
// memory first. Inside an explicit transaction each statement is atomic on its own, as Oracle's
// are: a failed one leaves the transaction and the work before it as they were.

#include "pg_handle.h"
#include "platform/erpdb/catalog.h"
#include "platform/erpdb/statement_host.h"
#include "platform/erpdb/types.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace erp::erpdb::server {

class ServerCursor;

struct ServerStatement : CompiledStatement {
    QByteArray name;  // the server's prepared statement, once prepared
    std::vector<Oid> types;  // parameter types fixed where the server could not infer one
    Action action = Action::Other;
};

class ServerSession : public sql::Environment, public StatementHost {
public:
    // Logs on as an ERP user (ORA-01017 when the server refuses), clientInfo as the connection's
    // application_name. The logon waits at most timeoutMs (0: the engine's statement timeout), as
    // each statement of the session then does (setStatementTimeout).
    static std::unique_ptr<ServerSession> logon(const QString& url, const QString& user, const QString& password,
                                                const QString& clientInfo = QString(), int timeoutMs = 0);
    // A session of the database's owner, as the URL connects: administration and the schema.
    static std::unique_ptr<ServerSession> owner(const QString& url);

    ServerSession(PgConnection connection, QString url, QString user, bool administrator);
    ~ServerSession() override;
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    qint64 execute(const QString& text, const BindList& binds);
    std::unique_ptr<Cursor> open(const QString& text, const BindList& binds);
    // A part of a query's result (see Session::openFrom), read whole: the connection stays free.
    std::unique_ptr<Cursor> openFrom(const QString& text, const BindList& binds, qint64 skip, qint64 count);

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return explicit_; }
    void setStatementTimeout(int milliseconds);

    Variant packageValue(const QString& name);
    void setPackageValue(const QString& name, const Variant& value);
    TDateTime sysdate();
    // Runs a script of the server's own SQL (the engine's functions, the ERP's routines).
    void runScript(const QByteArray& sql);
    // Drops what the session knows of the catalog (after DDL).
    void forgetCatalog();

    PGconn* connection();  // for the engine's own statements; no cursor is left reading
    PGconn* connectionRaw();  // as it is, for the cursor reading it
    const QString user;
    const QString url;
    const bool administrator;
    QStringList roles;

    // --- sql::Environment --------------------------------------------------------------------
    sql::Dialect dialect() const override { return sql::Dialect::PostgreSQL; }
    QString currentSchema() const override { return user; }
    const ObjectInfo* relation(const QString& name) override;
    const ObjectInfo* sequence(const QString& name) override;
    bool mayWrite(const ObjectInfo& object, const QString& privilege) override;

    // --- StatementHost -----------------------------------------------------------------------
    sql::Environment& environment() override { return *this; }
    std::shared_ptr<CompiledStatement> compile(sql::Translation translation) override;
    std::unique_ptr<Cursor> runCompiledQuery(const std::shared_ptr<CompiledStatement>& statement,
                                             const BindLookup& lookup) override;
    qint64 runCompiledDml(CompiledStatement& statement, const BindLookup& lookup) override;
    void callProcedure(const Routine& routine, const Args& args) override;
    QByteArray beginBlock(bool& own) override;
    void endBlock(const QByteArray& savepoint, bool own) override;
    void failBlock(const QByteArray& savepoint, bool own) override;
    void commitInBlock(bool rollback, const QByteArray& savepoint) override;

    // The cursor reading from the connection has finished (or goes).
    void cursorDone(ServerCursor* cursor);

private:
    struct Known {
        std::shared_ptr<ObjectInfo> info;
        bool select = false, insert = false, update = false, remove = false;
    };
    const Known* lookup(const QString& name);
    void ensureTemporary(const ObjectInfo& object);
    std::shared_ptr<ServerStatement> statement(const QString& text);  // nullptr: not translatable
    std::shared_ptr<ServerStatement> statement(const QString& text, const sql::Statement& parsed);
    void prepare(ServerStatement& st);
    std::vector<std::optional<QByteArray>> values(const ServerStatement& st, const BindLookup& lookup) const;
    void setRole(const QString& role, const QString& password);
    void settle();  // reads any cursor still open to its end
    // Runs body atomically inside an open transaction (a savepoint around it).
    template <typename F>
    auto statementAtomic(F&& body);

    PgConnection conn_;
    QHash<QString, std::shared_ptr<ServerStatement>> cache_;
    QHash<QString, Known> objects_;
    QStringList temporaries_;
    ServerCursor* active_ = nullptr;
    bool explicit_ = false;
    int statements_ = 0;
    int savepoints_ = 0;
};

}  // namespace erp::erpdb::server
