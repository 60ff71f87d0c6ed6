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

// The statement that reads the rights: the ERP's package above, unless a test on a plain
// database (without the package) put another one with the same three columns in force.
QString userRightsSql();

class ScopedUserRightsSql {
public:
    explicit ScopedUserRightsSql(QString sql);
    ~ScopedUserRightsSql();
    ScopedUserRightsSql(const ScopedUserRightsSql&) = delete;
    ScopedUserRightsSql& operator=(const ScopedUserRightsSql&) = delete;

private:
    QString previous_;
};

}  // namespace erp
