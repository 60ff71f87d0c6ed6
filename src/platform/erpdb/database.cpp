/*
 * Creates an ERP database and administers its users, roles, grants and pinned clock, over either
 * of two backends. A path that is a server URL goes to ServerAdmin; any other path is a local
 * SQLite file, changed through its Catalog. The constructor settles which one applies, and the
 * methods test state_->server before touching the local connection. Names and passwords are
 * checked before the branch where both backends take them, while hashing here is done for the file
 * alone. Each change to a file runs in one write transaction. SQL work goes through
 * adminSession(), which opens a session apart from this object's own connection.
 */
#include "database.h"

#include "catalog.h"
#include "private_file.h"
#include "server/server_admin.h"
#include "server/server_session.h"
#include "session.h"
#include "session_impl.h"
#include "settings.h"

#include <QFileInfo>

namespace erp::erpdb {
namespace {

// Returns the name in its stored form, trimmed and upper case, so later lookups match however it
// was typed: " ana_1 " gives "ANA_1", while "1ANA" and an empty name raise ORA-00987. The what
// argument only words the message.
QString checkedName(const QString& name, const char* what)
{
    const QString n = name.trimmed().toUpper();
    bool ok = !n.isEmpty() && n[0].isLetter();
    // Letters and digits are judged by Unicode, so accented letters pass too.
    for (const QChar c : n) ok = ok && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'));
    if (!ok) throw EngineError(QStringLiteral("ORA-00987"), QStringLiteral("missing or invalid %1 name").arg(QLatin1String(what)));
    return n;
}

void checkPassword(const QString& password)
{
    if (password.isEmpty()) throw EngineError(QStringLiteral("ORA-00988"), QStringLiteral("missing or invalid password(s)"));
}

// Runs body inside one write transaction of db.
template <typename F>
void inTransaction(sqlite3* db, F&& body)
{
    // IMMEDIATE takes the write lock at once, so what body reads, such as whether a user exists,
    // cannot be changed by another connection before body writes.
    exec(db, "BEGIN IMMEDIATE");
    try {
        body();
    } catch (...) {
        // The result is ignored on purpose: the error rethrown below is the one the caller must
        // see.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    exec(db, "COMMIT");
}

}  // namespace

// Either server is set, with db empty and catalog holding a null pointer, or server is null and
// catalog borrows the connection db owns. Code must therefore test server before using the other
// two.
struct Database::State {
    ConnectionHandle db;
    Catalog catalog;
    std::unique_ptr<server::ServerAdmin> server;
};

void Database::create(const QString& path, const QString& adminUser, const QString& adminPassword, const QString& group)
{
    if (server::isServerUrl(path)) {
        if (!group.isEmpty()) throw EngineError(QString(), QStringLiteral("a group is for a database file, not for a server"));
        const QString admin = checkedName(adminUser, "user");
        checkPassword(adminPassword);
        server::createServerDatabase(path, admin, adminPassword);
        return;
    }
    if (QFileInfo::exists(path))
        throw EngineError(QString(), QStringLiteral("a file already exists at %1").arg(path));
    // Checked before the file is made, so a refused name or password leaves no file behind.
    const QString admin = checkedName(adminUser, "user");
    checkPassword(adminPassword);
    // SQLite gives the WAL and shared-memory files the database file's mode, so the file is made
    // with its mode before SQLite opens it (empty, it is a new database to SQLite).
    createPrivateFile(path, group);
    ConnectionHandle db = openConnection(path, true);
    // The reserved tables and the first administrator are committed together, because
    // adminSession() needs an administrator to exist.
    inTransaction(db.get(), [&] {
        Catalog::createReservedTables(db.get());
        Catalog(db.get()).putUser(UserRecord{admin, hashPassword(adminPassword, engineSettings().passwordIterations), true});
    });
    // The connection goes first: SQLite normally removes these side files when the last connection
    // closes, so the loop handles only those that remain.
    db.reset();
    for (const char* suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(suffix))) createPrivateFile(path + QLatin1String(suffix), group, true);
}

Database::Database(const QString& path) : path_(path)
{
    if (server::isServerUrl(path)) {
        state_ = std::make_unique<State>(State{ConnectionHandle(), Catalog(nullptr), std::make_unique<server::ServerAdmin>(path)});
        return;
    }
    ConnectionHandle db = openConnection(path, false);
    // Taken before the move: the braces below are evaluated left to right, so db.get() there would
    // already give null.
    sqlite3* raw = db.get();
    state_ = std::make_unique<State>(State{std::move(db), Catalog(raw), nullptr});
    if (!state_->catalog.isErpDatabase())
        throw EngineError(QStringLiteral("ORA-01034"), QStringLiteral("ORACLE not available (%1 is no ERP database)").arg(path));
}

Database::~Database() = default;

void Database::createUser(const QString& name, const QString& password, bool administrator)
{
    const QString n = checkedName(name, "user");
    checkPassword(password);
    if (state_->server) return state_->server->createUser(n, password, administrator);
    inTransaction(state_->db.get(), [&] {
        if (state_->catalog.user(n)) throw EngineError(QStringLiteral("ORA-01920"), QStringLiteral("user name '%1' conflicts with another user or role name").arg(n));
        state_->catalog.putUser(UserRecord{n, hashPassword(password, engineSettings().passwordIterations), administrator});
    });
}

void Database::setPassword(const QString& user, const QString& password)
{
    const QString n = checkedName(user, "user");
    checkPassword(password);
    if (state_->server) return state_->server->setPassword(n, password);
    inTransaction(state_->db.get(), [&] {
        // The whole record is read, changed and put back, which keeps the administrator flag as it
        // was.
        auto u = state_->catalog.user(n);
        if (!u) throw EngineError(QStringLiteral("ORA-01918"), QStringLiteral("user '%1' does not exist").arg(n));
        u->password = hashPassword(password, engineSettings().passwordIterations);
        state_->catalog.putUser(*u);
    });
}

// Does not go through checkedName, so for a file a malformed name gives false instead of an error.
bool Database::userExists(const QString& name) const
{
    if (state_->server) return state_->server->userExists(name.trimmed().toUpper());
    return state_->catalog.user(name.trimmed().toUpper()).has_value();
}

void Database::createRole(const QString& role, const QString& password)
{
    const QString n = checkedName(role, "role");
    checkPassword(password);
    if (state_->server) return state_->server->createRole(n, password);
    inTransaction(state_->db.get(), [&] {
        if (state_->catalog.rolePassword(n)) throw EngineError(QStringLiteral("ORA-01921"), QStringLiteral("role name '%1' conflicts with another user or role name").arg(n));
        state_->catalog.putRole(n, hashPassword(password, engineSettings().passwordIterations));
    });
}

void Database::setRolePassword(const QString& role, const QString& password)
{
    const QString n = checkedName(role, "role");
    checkPassword(password);
    if (state_->server) return state_->server->setRolePassword(n, password);
    inTransaction(state_->db.get(), [&] { state_->catalog.putRole(n, hashPassword(password, engineSettings().passwordIterations)); });
}

// Does nothing for a database file.
void Database::createCodeOwner(const QString& role)
{
    if (state_->server) state_->server->createCodeOwner(role);
}

void Database::grant(const QString& object, const QString& grantee, const QStringList& privileges)
{
    const QString name = object.trimmed().toUpper();
    const QString to = checkedName(grantee, "grantee");
    if (state_->server) {
        QStringList p;
        for (const QString& x : privileges) p << x.trimmed().toUpper();
        // Privileges "select" and "insert" give "GRANT SELECT, INSERT ON ... TO ...", run as one
        // statement.
        adminSession()->execute(QLatin1String("GRANT ") + p.join(QLatin1String(", ")) + QLatin1String(" ON ") + name + QLatin1String(" TO ") + to);
        return;
    }
    // One transaction for the whole list: if one privilege fails, none is stored.
    inTransaction(state_->db.get(), [&] {
        if (!state_->catalog.object(name)) throw EngineError(QStringLiteral("ORA-00942"), QStringLiteral("table or view does not exist: %1").arg(name));
        for (const QString& p : privileges) state_->catalog.grant(name, to, p.trimmed().toUpper());
    });
}

void Database::pinClock(TDateTime moment)
{
    if (state_->server) return state_->server->pinClock(moment);
    // Seventeen significant digits bring a double back exactly, so pinnedClock() returns the very
    // moment pinned here.
    inTransaction(state_->db.get(), [&] { state_->catalog.putSetting(QStringLiteral("pinned_clock"), QString::number(moment.days, 'g', 17)); });
}

void Database::unpinClock()
{
    if (state_->server) return state_->server->unpinClock();
    inTransaction(state_->db.get(), [&] { state_->catalog.removeSetting(QStringLiteral("pinned_clock")); });
}

std::optional<TDateTime> Database::pinnedClock() const
{
    if (state_->server) return state_->server->pinnedClock();
    if (auto v = state_->catalog.setting(QStringLiteral("pinned_clock"))) return TDateTime(v->toDouble());
    return std::nullopt;
}

std::unique_ptr<Session> Database::adminSession()
{
    if (state_->server) return std::unique_ptr<Session>(new Session(server::ServerSession::owner(path_)));
    const QString admin = state_->catalog.firstAdministrator();
    if (admin.isEmpty()) throw EngineError(QString(), QStringLiteral("the database has no administrator"));
    // Opens a new connection for each call, so the session's transactions are separate from those
    // run on state_->db.
    auto impl = std::make_unique<SessionImpl>(openConnection(path_, false), path_, admin, true);
    return std::unique_ptr<Session>(new Session(std::move(impl)));
}

}  // namespace erp::erpdb
