/*
 * Builds an ERP database and opens sessions on it. Creation makes the file and then follows the
 * same path as an installation on an existing database: routines, role, code owners, schema.
 * Opening registers the routines as well, since the process that opens a database need not be the
 * one that created it.
 */
#include "platform/erpdb/schema/erp_database.h"

#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/order_triggers.h"
#include "platform/erpdb/schema/routines/erp_routines.h"
#include "platform/erpdb/schema/schema_loader.h"
#include "platform/erpdb/session.h"

namespace erp::erpdb::schema {

void createErpDatabase(const QString& path, const Account& admin, const QString& rolePassword)
{
    registerErpRoutines();
    Database::create(path, admin.name, admin.password);
    Database db(path);
    installErpSchema(db, rolePassword);
}

void installErpSchema(Database& db, const QString& rolePassword)
{
    // Runs a second time when createErpDatabase calls here, so the registration has to stay
    // repeatable.
    registerErpRoutines();
    db.createRole(QLatin1String(kApplicationRole), rolePassword);
    // On a server the order triggers' functions are handed to these two owners, who must therefore
    // exist before those triggers are installed.
    db.createCodeOwner(QLatin1String(kHistoryOwner));
    db.createCodeOwner(QLatin1String(kGuardOwner));
    createSchema(*db.adminSession());
}

std::unique_ptr<Session> openErpSession(const QString& path, const QString& user,
                                        const QString& password, const QString& rolePassword,
                                        int company, const QString& clientInfo)
{
    registerErpRoutines();
    auto session = Session::logon(path, user, password, clientInfo);
    session->execute(QStringLiteral("SET ROLE %1 IDENTIFIED BY ").arg(QLatin1String(kApplicationRole))
                     + rolePassword);
    session->execute(QStringLiteral("BEGIN TAURA.SET_NLS_PARAMETERS; END;"));
    if (company != 0)
        session->execute(QStringLiteral("BEGIN TAURA.PKG_TAURA.SET_EMPRESA(:empresa); END;"),
                         {{QStringLiteral("empresa"), double(company)}});
    return session;
}

}  // namespace erp::erpdb::schema
