#pragma once
// The ERP's DDL on the server: CREATE TABLE (also GLOBAL TEMPORARY), INDEX, SEQUENCE, VIEW,
// DROP and GRANT in the ERP's dialect, applied to the server's schema and recorded with their
// Oracle column types in the engine's catalog, in one transaction.

#include "platform/erpdb/sql/ast.h"

namespace erp::erpdb::server {

class ServerSession;

void executeServerDdl(ServerSession& session, const sql::Statement& statement);

}  // namespace erp::erpdb::server
