#pragma once
// An ERP database: the embedded database with the ERP's schema, its application role and its
// routines.
//
//   erp::erpdb::schema::createErpDatabase(path, {"ADMIN", adminPassword}, rolePassword);
//   auto s = erp::erpdb::schema::openErpSession(path, "COMPRADOR", password, rolePassword, 1);

#include "platform/erpdb/schema/credentials.h"

#include <memory>

namespace erp::erpdb {
class Database;
class Session;
}

namespace erp::erpdb::schema {

// Creates the file with the administrator, the role TAURA_USER and every ERP object, and
// registers the ERP's routines. Fails when the file exists.
void createErpDatabase(const QString& path, const Account& admin, const QString& rolePassword);

// The same on a database that exists and has no ERP objects yet ("erpdb create").
void installErpSchema(Database& db, const QString& rolePassword);

// Logs on, enables the application role, applies the national-language settings and, when
// company is not 0, makes it the session's current company: the session the module opens.
// clientInfo: see Session::logon.
std::unique_ptr<Session> openErpSession(const QString& path, const QString& user,
                                        const QString& password, const QString& rolePassword,
                                        int company = 0, const QString& clientInfo = QString());

}  // namespace erp::erpdb::schema
