#pragma once
// The user's rights to create, change and delete rows, as the ERP's package tells them.

#include <QString>

namespace erp {

class Connection;

struct UserRights {
    bool NO_Insert = false;  // true: creating rows is not allowed
    bool NO_Update = false;
    bool NO_Delete = false;
};

// "SELECT NVL(taura.pkg_taura.get_NO_INSERT,0) NO_INSERT, ..." on the connection. A flag is set
// when its column is exactly 1; null counts as allowed. A database error propagates.
UserRights readUserRights(Connection& connection);

// The statement that reads the rights.
QString userRightsSql();

}  // namespace erp
