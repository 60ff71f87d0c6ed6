#pragma once
// Whether a failure of the server means the connection itself is gone (the server restarted or
// failed over, the network dropped, the session was terminated), told by the error's class:
// SQLSTATE class 08, the server's shutdown and termination codes 57P01, 57P02 and 57P03, or a
// connection libpq reports bad. A failure libpq raised itself (no SQLSTATE) first lets libpq read
// what is left on the connection, which tells a closed one bad. Such a failure is ORA-03113 for
// the module.

#include <QString>
#include <libpq-fe.h>

namespace erp::erpdb::server {

bool isConnectionLoss(const QString& sqlstate, PGconn* connection);

}  // namespace erp::erpdb::server
