#pragma once
// Builds the ERP's schema in a fresh database: every table, view and sequence of the scripts
// (schema_scripts.h), the grants to the application role TAURA_USER and the orders' triggers
// (order_triggers.h).
//
//   erp::erpdb::Database db(path);
//   db.createRole("TAURA_USER", rolePassword);     // the grants need the role
//   erp::erpdb::schema::createSchema(*db.adminSession());

namespace erp::erpdb {
class Session;
}

namespace erp::erpdb::schema {

inline constexpr const char* kApplicationRole = "TAURA_USER";

// Runs every statement of the schema scripts in order, then installs the orders' triggers. A failing statement raises an
// erp::Error naming the script and the statement's first line, with the database's message.
void createSchema(Session& admin);

}  // namespace erp::erpdb::schema
