#pragma once
// The data layer's driver "Ora": connections of the data access layer to the embedded ERP
// database. Parameters: "Database" (the database file's path or a server URL), "User_Name",
// "Password", "ClientInfo" (what the client says of itself at the logon, see Session::logon) and
// "StatementTimeoutMs", how long any statement may keep its caller waiting (absent: the engine's
// default).
// Call registerOraDriver() once at start-up (before the first connection opens).
//
//   erp::erpdb::registerOraDriver();
//   connection.params() = {{"DriverID", "Ora"}, {"Database", path}, {"User_Name", u}, {"Password", p}};

#include "platform/data/driver.h"

#include <memory>

namespace erp::erpdb {

std::shared_ptr<Driver> makeOraDriver();
void registerOraDriver();

}  // namespace erp::erpdb
