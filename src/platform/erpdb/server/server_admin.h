#pragma once
// Administration of an ERP database on the server, through the owner's connection (the URL's
// login): creating it, the ERP's users as the server's logons, the module's roles with their
// passwords, grants and the pinned server clock. Database dispatches here for server URLs.

#include "platform/core/datetime.h"
#include "pg_handle.h"

#include <QStringList>
#include <optional>

namespace erp::erpdb::server {

// Creates (when missing) the database the URL names, the engine's catalog and functions, and
// the ERP's first administrator. Fails when it is an ERP database already.
void createServerDatabase(const QString& url, const QString& adminUser, const QString& adminPassword);

class ServerAdmin {
public:
    explicit ServerAdmin(const QString& url);  // ORA-01034 when no ERP database is there

    void createUser(const QString& name, const QString& password, bool administrator);
    void setPassword(const QString& user, const QString& password);
    bool userExists(const QString& name);
    void createRole(const QString& role, const QString& password);
    void setRolePassword(const QString& role, const QString& password);
    void createCodeOwner(const QString& role);
    void pinClock(TDateTime moment);
    void unpinClock();
    std::optional<TDateTime> pinnedClock();
    PGconn* connection() { return conn_.get(); }

private:
    void grantRoleToUsers(const QString& role);
    QString verifier(const QString& user, const QString& password);
    PgConnection conn_;
};

}  // namespace erp::erpdb::server
