#pragma once
// RAII owners of libpq handles, the server's text form of bound values, and the translation of
// the server's failures into the ORA- codes the module knows.

#include "platform/erpdb/engine_error.h"
#include "platform/core/variant.h"

#include <QByteArray>
#include <QString>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <vector>

namespace erp::erpdb::server {

struct ConnectionCloser {
    void operator()(PGconn* c) const;
};
using PgConnection = std::unique_ptr<PGconn, ConnectionCloser>;

struct ResultClearer {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, ResultClearer>;

// True for the server's connection strings ("postgresql://..." or "postgres://...").
bool isServerUrl(const QString& database);
// The connection string without any password it carries, for messages.
QString displayUrl(const QString& url);

// Connects to the database the URL names; user and password, when given, replace the URL's.
// A refused logon is ORA-01017 whatever the server's reason; a server without a free session
// ORA-00018; one that is starting or stopping ORA-01034; an unreachable server ORA-12541. The
// logon waits at most timeoutMs (0: the engine's statement timeout), then ORA-12170; the user
// may stop waiting (ORA-01013). applicationName is the connection's application_name ("erp"
// when empty): the server keeps at most 63 bytes of it, printable ASCII.
PgConnection connect(const QString& url, const QString& user = QString(), const QString& password = QString(),
                     const QString& applicationName = QString(), int timeoutMs = 0);

// What the failing statement was doing, so that constraint failures get Oracle's code.
enum class Action { Other, Insert, Update, Delete };

// The EngineError for a failed result (or, without one, the connection's last error).
EngineError serverError(const PGresult* result, PGconn* connection, Action action = Action::Other);

// Runs a statement without binds (set-up, DDL, transaction control); raises on failure. Every
// statement waits as server_wait.h says.
PgResult exec(PGconn* c, const QByteArray& sql);
// The same, giving the result as it is, failed or not (a rollback after a failure).
PgResult run(PGconn* c, const QByteArray& sql);
// Runs a statement with binds given as the server's text forms (nullopt: NULL).
PgResult exec(PGconn* c, const QByteArray& sql, const std::vector<std::optional<QByteArray>>& values,
              Action action = Action::Other);

// A value in the text form the server reads for any type it infers from the statement; nullopt
// for NULL (Oracle's empty text too).
std::optional<QByteArray> serverText(const Variant& value);

}  // namespace erp::erpdb::server
