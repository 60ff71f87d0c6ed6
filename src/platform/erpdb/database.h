#pragma once
// Database: one ERP database file, opened for administration (creating it, users, roles,
// grants, the pinned server clock). Statements run in a Session.
//
//   erp::erpdb::Database::create(path, "ADMIN", adminPassword);   // "erpdb create"
//   erp::erpdb::Database db(path);
//   db.createUser("COMPRADOR", password);
//   db.createRole("TAURA_USER", rolePassword);
//   db.grant("TAURA_MAT.ORDEM_COMPRA", "TAURA_USER");              // all DML
//   db.pinClock(TDateTime::fromParts(2025, 3, 10, 9, 30));
//   auto admin = db.adminSession();                             // runs the schema's DDL
//
// Administration assumes access to the file itself (whoever can write the file is its owner);
// user logons go through Session::logon. Passwords are stored as salted PBKDF2-HMAC-SHA256
// hashes (iteration count: EngineSettings::passwordIterations) and never appear in a message.

#include "platform/core/datetime.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace erp::erpdb {

class Session;

class Database {
public:
    // Creates an empty ERP database (no ERP tables) with one administrator user. Fails when a
    // file already exists at path. Whoever can open the file is its owner (he may drop its
    // triggers and read its hashes): the file, and the WAL and shared-memory files beside it, are
    // readable and writable by their owner only, and by the members of group when one is named.
    static void create(const QString& path, const QString& adminUser, const QString& adminPassword,
                       const QString& group = QString());

    // Opens an existing database file; fails when there is none or it is no ERP database.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }

    // An administrator may see and change every object without grants.
    void createUser(const QString& name, const QString& password, bool administrator = false);
    void setPassword(const QString& user, const QString& password);
    bool userExists(const QString& name) const;

    // Roles are enabled by "SET ROLE <role> IDENTIFIED BY <password>".
    void createRole(const QString& role, const QString& password);
    void setRolePassword(const QString& role, const QString& password);  // creates it when missing

    // A role that owns code of the database and nothing else: nobody logs on as it or enables it,
    // it holds only what grants give it, and the administrator's session may hand it functions
    // (the server's SECURITY DEFINER triggers). Nothing on the embedded engine, whose triggers
    // have no owner.
    void createCodeOwner(const QString& role);

    // Grants privileges on a table, view or sequence to a role or a user. Without any grant
    // (and not being its owner, i.e. its schema, or an administrator) a session gets
    // ORA-00942 / ORA-02289 for the object.
    void grant(const QString& object, const QString& grantee,
               const QStringList& privileges = {"SELECT", "INSERT", "UPDATE", "DELETE"});

    // SYSDATE of every session becomes this moment (tests, demos) until unpinned.
    void pinClock(TDateTime moment);
    void unpinClock();
    std::optional<TDateTime> pinnedClock() const;

    // A session of the first administrator user, without a password check (file access is
    // ownership). For building the schema, fixtures and demo data.
    std::unique_ptr<Session> adminSession();

private:
    struct State;
    QString path_;
    std::unique_ptr<State> state_;
};

}  // namespace erp::erpdb
