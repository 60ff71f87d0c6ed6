#pragma once
// DDL of the ERP's schema in its own dialect: CREATE TABLE (also GLOBAL TEMPORARY), CREATE INDEX,
// CREATE SEQUENCE, CREATE [OR REPLACE] VIEW, DROP and GRANT, applied to SQLite and the catalog
// in one atomic step.

#include "sql/ast.h"

namespace erp::erpdb {

class SessionImpl;

void executeDdl(SessionImpl& session, const sql::Statement& statement);

}  // namespace erp::erpdb
