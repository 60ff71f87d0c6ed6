#include "connection_loss.h"

namespace erp::erpdb::server {

bool isConnectionLoss(const QString& sqlstate, PGconn* connection)
{
    if (sqlstate.startsWith(QLatin1String("08"))) return true;
    // admin_shutdown, crash_shutdown, cannot_connect_now: the server ends or refuses the session.
    if (sqlstate == QLatin1String("57P01") || sqlstate == QLatin1String("57P02") || sqlstate == QLatin1String("57P03"))
        return true;
    if (!connection) return false;
    // A send that failed on a closed socket leaves the connection looking sound until a read
    // meets the end of the stream.
    if (sqlstate.isEmpty() && PQstatus(connection) == CONNECTION_OK) PQconsumeInput(connection);
    return PQstatus(connection) == CONNECTION_BAD;
}

}  // namespace erp::erpdb::server
