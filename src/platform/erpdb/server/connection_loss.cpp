#include "connection_loss.h"

namespace erp::erpdb::server {

bool isConnectionLoss(const QString& sqlstate, const PGconn* connection)
{
    if (sqlstate.startsWith(QLatin1String("08"))) return true;
    // admin_shutdown, crash_shutdown, cannot_connect_now: the server ends or refuses the session.
    if (sqlstate == QLatin1String("57P01") || sqlstate == QLatin1String("57P02") || sqlstate == QLatin1String("57P03"))
        return true;
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

}  // namespace erp::erpdb::server
