#include "server_admin.h"

#include "server_scripts.h"
#include "platform/erpdb/password_hash.h"
#include "platform/erpdb/sql/translator.h"

#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace erp::erpdb::server {
namespace {

using sql::quoteIdentifier;

bool isErpDatabase(PGconn* c)
{
    // to_regclass yields NULL for a missing table instead of raising, so an unrelated or empty
    // database simply answers 'f'.
    PgResult r = exec(c, "SELECT to_regclass('erpdb.erp_user') IS NOT NULL");
    return PQgetvalue(r.get(), 0, 0)[0] == 't';
}

// A role's row is the cluster's: two databases of the server that change the same role at once
// (an administrator made in each, a grant to a shared user) make the later one fail with this
// internal error. The transaction is rolled back whole, so running it again is safe.
bool concurrentCatalogUpdate(const EngineError& e)
{
    return e.code().isEmpty() && e.message().contains(QLatin1String("tuple concurrently updated"));
}

// Runs body in one transaction of c, again when another database changed the same role at once.
template <typename F>
void inTransaction(PGconn* c, F&& body)
{
    for (int attempt = 1;; ++attempt) {
        exec(c, "BEGIN");
        try {
            body();
            exec(c, "COMMIT");
            return;
        } catch (const EngineError& e) {
            PgResult r(PQexec(c, "ROLLBACK"));
            if (!concurrentCatalogUpdate(e) || attempt == 20) throw;
        } catch (...) {
            PgResult r(PQexec(c, "ROLLBACK"));
            throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    }
}

// What a server role of that name is: none, one the engine made (an ERP user or a module role
// of some ERP database of the cluster), or another role of the server's.
enum class RoleKind { None, Erp, Other };
// Written as the comment of the roles made here and read back by roleKind(); with another value,
// existing ERP roles would count as RoleKind::Other.
constexpr const char* kErpRoleComment = "erpdb";

RoleKind roleKind(PGconn* c, const QString& name)
{
    PgResult r = exec(c, "SELECT shobj_description(oid, 'pg_authid') FROM pg_roles WHERE rolname = $1", {name.toUtf8()});
    if (PQntuples(r.get()) == 0) return RoleKind::None;
    // A role without a comment gives NULL, which PQgetvalue returns as an empty string, so it
    // counts as Other.
    return qstrcmp(PQgetvalue(r.get(), 0, 0), kErpRoleComment) == 0 ? RoleKind::Erp : RoleKind::Other;
}

// Makes a role of that name unless one is there. Roles are the cluster's: two ERP databases of
// the server made at once may both make it.
void createRoleOnce(PGconn* c, const QString& name)
{
    exec(c, "DO $$BEGIN CREATE ROLE " + quoteIdentifier(name).toUtf8()
                + " NOLOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$$");
}

// The sequence that counts the user's wrong role passwords (erpdb_catalog.sql).
QByteArray triesOf(const QString& user)
{
    return "erpdb." + quoteIdentifier(QStringLiteral("role_tries:") + user).toUtf8();
}

// The URL of the server's maintenance database beside the one the URL names.
QString maintenanceUrl(const QString& url, QString& database)
{
    QUrl u(url);
    QUrlQuery q(u);
    // In libpq a dbname in the query overrides the path, so it is looked for first.
    if (q.hasQueryItem(QStringLiteral("dbname"))) {
        database = q.queryItemValue(QStringLiteral("dbname"));
        q.removeQueryItem(QStringLiteral("dbname"));
        q.addQueryItem(QStringLiteral("dbname"), QStringLiteral("postgres"));
        u.setQuery(q);
    } else {
        // The path "/erp" gives "erp". An empty name makes createServerDatabase() rethrow its
        // first error.
        database = u.path().mid(1);
        u.setPath(QStringLiteral("/postgres"));
    }
    return u.toString();
}

}  // namespace

void createServerDatabase(const QString& url, const QString& adminUser, const QString& adminPassword)
{
    PgConnection c;
    try {
        c = connect(url);
    } catch (const EngineError& e) {
        if (e.code() != QLatin1String("ORA-12514")) throw;
        QString database;
        const QString maintenance = maintenanceUrl(url, database);
        if (database.isEmpty()) throw;
        PgConnection m = connect(maintenance);
        exec(m.get(), (QLatin1String("CREATE DATABASE ") + quoteIdentifier(database) + QLatin1String(" ENCODING 'UTF8' TEMPLATE template0")).toUtf8());
        c = connect(url);
    }
    if (isErpDatabase(c.get()))
        throw EngineError(QString(), QStringLiteral("%1 is an ERP database already").arg(displayUrl(url)));
    inTransaction(c.get(), [&] {
        for (const EngineScript& script : engineScripts()) exec(c.get(), script.text.toUtf8());
        // The server lets everyone make temporary objects; here only the roles that need them.
        exec(c.get(), (QLatin1String("REVOKE TEMPORARY ON DATABASE ") + quoteIdentifier(QString::fromUtf8(PQdb(c.get())))
                       + QLatin1String(" FROM PUBLIC"))
                          .toUtf8());
    });
    c.reset();
    ServerAdmin(url).createUser(adminUser, adminPassword, true);
}

ServerAdmin::ServerAdmin(const QString& url) : conn_(connect(url))
{
    if (!isErpDatabase(conn_.get()))
        throw EngineError(QStringLiteral("ORA-01034"), QStringLiteral("ORACLE not available (%1 is no ERP database)").arg(displayUrl(url)));
}

// Returns a complete quoted SQL literal, ready to follow PASSWORD, because CREATE ROLE and ALTER
// ROLE take no bind parameters.
QString ServerAdmin::verifier(const QString& user, const QString& password)
{
    // The server keeps the SCRAM verifier made here: the password itself never travels in a
    // statement that could be logged.
    char* v = PQencryptPasswordConn(conn_.get(), password.toUtf8().constData(), user.toUtf8().constData(), "scram-sha-256");
    if (!v) throw serverError(nullptr, conn_.get());
    char* literal = PQescapeLiteral(conn_.get(), v, std::strlen(v));
    // libpq allocated both strings, so both go back through PQfreemem, the literal only after its
    // text has been copied.
    PQfreemem(v);
    const QString out = QString::fromUtf8(literal);
    PQfreemem(literal);
    return out;
}

void ServerAdmin::createUser(const QString& name, const QString& password, bool administrator)
{
    inTransaction(conn_.get(), [&] {
        // Logons are the cluster's: an ERP user of another ERP database on the same server (a
        // test cluster, a company's second database) is taken over with the new password.
        const RoleKind kind = roleKind(conn_.get(), name);
        if (kind == RoleKind::Other || userExists(name))
            throw EngineError(QStringLiteral("ORA-01920"), QStringLiteral("user name '%1' conflicts with another user or role name").arg(name));
        // NOINHERIT: a user has the module's rights only after setting its role. The module sets it
        // with the role's password, which the server checks; a client of the user's own may set it
        // without (the user is the role's member): what the database guards holds against the role.
        if (kind == RoleKind::None) createRoleOnce(conn_.get(), name);
        exec(conn_.get(), (QLatin1String("ALTER ROLE ") + quoteIdentifier(name)
                           + QLatin1String(administrator ? " LOGIN INHERIT" : " LOGIN NOINHERIT") + QLatin1String(" PASSWORD ")
                           + verifier(name, password))
                              .toUtf8());
        exec(conn_.get(), (QLatin1String("COMMENT ON ROLE ") + quoteIdentifier(name) + QLatin1String(" IS '") + QLatin1String(kErpRoleComment)
                           + QLatin1Char('\''))
                              .toUtf8());
        exec(conn_.get(), "INSERT INTO erpdb.erp_user (name, administrator) VALUES ($1, $2)",
             {name.toUtf8(), QByteArray(administrator ? "t" : "f")});
        exec(conn_.get(), "CREATE SEQUENCE " + triesOf(name));
        // Temporary objects are the module's role's (its global temporary tables), not the user's.
        exec(conn_.get(), (QLatin1String("GRANT CONNECT ON DATABASE ") + quoteIdentifier(QString::fromUtf8(PQdb(conn_.get())))
                           + QLatin1String(" TO ") + quoteIdentifier(name))
                              .toUtf8());
        // An administrator sees and changes every object: it acts as the owner, and may make
        // schemas.
        if (administrator) {
            exec(conn_.get(), (QLatin1String("GRANT CREATE, TEMPORARY ON DATABASE ") + quoteIdentifier(QString::fromUtf8(PQdb(conn_.get())))
                               + QLatin1String(" TO ") + quoteIdentifier(name))
                                  .toUtf8());
            PgResult owner = exec(conn_.get(), "SELECT current_user");
            exec(conn_.get(), (QLatin1String("GRANT ") + quoteIdentifier(QString::fromUtf8(PQgetvalue(owner.get(), 0, 0)))
                               + QLatin1String(" TO ") + quoteIdentifier(name))
                                  .toUtf8());
        }
        PgResult roles = exec(conn_.get(), "SELECT role FROM erpdb.role_password");
        for (int k = 0; k < PQntuples(roles.get()); ++k)
            exec(conn_.get(), (QLatin1String("GRANT ") + quoteIdentifier(QString::fromUtf8(PQgetvalue(roles.get(), k, 0))) + QLatin1String(" TO ")
                               + quoteIdentifier(name))
                                  .toUtf8());
    });
}

void ServerAdmin::setPassword(const QString& user, const QString& password)
{
    if (!userExists(user)) throw EngineError(QStringLiteral("ORA-01918"), QStringLiteral("user '%1' does not exist").arg(user));
    inTransaction(conn_.get(), [&] {
        exec(conn_.get(), (QLatin1String("ALTER ROLE ") + quoteIdentifier(user) + QLatin1String(" PASSWORD ") + verifier(user, password)).toUtf8());
        // A new password lets the user try the role's again.
        exec(conn_.get(), "SELECT pg_catalog.setval('" + triesOf(user) + "', 1, false)");
    });
}

bool ServerAdmin::userExists(const QString& name)
{
    PgResult r = exec(conn_.get(), "SELECT 1 FROM erpdb.erp_user WHERE name = $1", {name.toUtf8()});
    return PQntuples(r.get()) > 0;
}

void ServerAdmin::grantRoleToUsers(const QString& role)
{
    PgResult users = exec(conn_.get(), "SELECT name FROM erpdb.erp_user");
    for (int k = 0; k < PQntuples(users.get()); ++k)
        exec(conn_.get(), (QLatin1String("GRANT ") + quoteIdentifier(role) + QLatin1String(" TO ")
                           + quoteIdentifier(QString::fromUtf8(PQgetvalue(users.get(), k, 0))))
                              .toUtf8());
}

void ServerAdmin::createRole(const QString& role, const QString& password)
{
    inTransaction(conn_.get(), [&] {
        PgResult here = exec(conn_.get(), "SELECT 1 FROM erpdb.role_password WHERE role = $1", {role.toUtf8()});
        const RoleKind kind = roleKind(conn_.get(), role);
        if (kind == RoleKind::Other || PQntuples(here.get()) > 0)
            throw EngineError(QStringLiteral("ORA-01921"), QStringLiteral("role name '%1' conflicts with another user or role name").arg(role));
        if (kind == RoleKind::None) {
            createRoleOnce(conn_.get(), role);
            exec(conn_.get(), (QLatin1String("COMMENT ON ROLE ") + quoteIdentifier(role) + QLatin1String(" IS '") + QLatin1String(kErpRoleComment)
                               + QLatin1Char('\''))
                                  .toUtf8());
        }
        exec(conn_.get(), "INSERT INTO erpdb.role_password (role, hash) VALUES ($1, erpdb.crypt($2, erpdb.gen_salt('bf', 8)))",
             {role.toUtf8(), roleKey(role, password)});
        // The global temporary tables' rows live in temporary tables of the session.
        exec(conn_.get(), (QLatin1String("GRANT TEMPORARY ON DATABASE ") + quoteIdentifier(QString::fromUtf8(PQdb(conn_.get())))
                           + QLatin1String(" TO ") + quoteIdentifier(role))
                              .toUtf8());
        grantRoleToUsers(role);
    });
}

void ServerAdmin::setRolePassword(const QString& role, const QString& password)
{
    PgResult r = exec(conn_.get(), "SELECT 1 FROM erpdb.role_password WHERE role = $1", {role.toUtf8()});
    if (PQntuples(r.get()) == 0) {
        createRole(role, password);
        return;
    }
    inTransaction(conn_.get(), [&] {
        exec(conn_.get(), "UPDATE erpdb.role_password SET hash = erpdb.crypt($2, erpdb.gen_salt('bf', 8)) WHERE role = $1",
             {role.toUtf8(), roleKey(role, password)});
        // Whoever ran out of tries may try the new password.
        exec(conn_.get(), "SELECT pg_catalog.setval(pg_catalog.format('erpdb.%I', 'role_tries:' || name)::regclass, 1, false)"
                          " FROM erpdb.erp_user WHERE pg_catalog.to_regclass(pg_catalog.format('erpdb.%I', 'role_tries:' || name))"
                          " IS NOT NULL");
    });
}

void ServerAdmin::createCodeOwner(const QString& role)
{
    inTransaction(conn_.get(), [&] {
        // Every ERP database of the server shares it.
        createRoleOnce(conn_.get(), role);
        const QByteArray name = quoteIdentifier(role).toUtf8();
        // A role of that name the engine did not make could log on, or be any user's.
        PgResult r = exec(conn_.get(),
                          "SELECT rolcanlogin OR rolsuper OR coalesce(shobj_description(oid, 'pg_authid'), $2) <> $2"
                          " FROM pg_catalog.pg_roles WHERE rolname = $1",
                          {role.toUtf8(), QByteArray(kErpRoleComment)});
        if (PQntuples(r.get()) != 1 || PQgetvalue(r.get(), 0, 0)[0] != 'f')
            throw EngineError(QStringLiteral("ORA-01921"), QStringLiteral("role name '%1' conflicts with another user or role name").arg(role));
        exec(conn_.get(), "COMMENT ON ROLE " + name + " IS '" + kErpRoleComment + "'");
        // The owner's login, and through it the ERP's administrators, may give it functions.
        exec(conn_.get(), "GRANT " + name + " TO CURRENT_USER");
    });
}

// The upsert replaces an earlier pin. serverText() stores the moment as text in whole seconds, the
// form pinnedClock() parses.
void ServerAdmin::pinClock(TDateTime moment)
{
    exec(conn_.get(),
         "INSERT INTO erpdb.setting (name, value) VALUES ('pinned_clock', $1)"
         " ON CONFLICT (name) DO UPDATE SET value = EXCLUDED.value",
         {serverText(Variant(moment))});
}

// Without the row pinnedClock() returns nullopt; deleting when nothing is pinned is no error.
void ServerAdmin::unpinClock() { exec(conn_.get(), "DELETE FROM erpdb.setting WHERE name = 'pinned_clock'"); }

std::optional<TDateTime> ServerAdmin::pinnedClock()
{
    PgResult r = exec(conn_.get(), "SELECT value FROM erpdb.setting WHERE name = 'pinned_clock'");
    if (PQntuples(r.get()) == 0) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The fields are read in the order pinClock() wrote them: year, month, day, hour, minute,
    // second.
    std::sscanf(PQgetvalue(r.get(), 0, 0), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    return TDateTime::fromParts(y, mo, d, h, mi, s);
}

}  // namespace erp::erpdb::server
