/*
 * Runs one query for a single row of three flags and turns each into a prohibition, so a default
 * UserRights forbids nothing.
 */
#include "user_rights.h"

#include "platform/data/query.h"

namespace erp {

QString userRightsSql()
{
    return QStringLiteral(
        "SELECT NVL(taura.pkg_taura.get_NO_INSERT,0) NO_INSERT, NVL(taura.pkg_taura.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(taura.pkg_taura.get_NO_DELETE,0) NO_DELETE from DUAL");
}

UserRights readUserRights(Connection& connection)
{
    Query query(&connection);
    query.setObjectName(QStringLiteral("Q_Permissoes"));
    query.setSql(userRightsSql());
    query.open();
    auto flag = [&query](const char* name) {
        const Variant value = query.fieldByName(QString::fromLatin1(name)).value();
        // Exactly 1 forbids: null and empty values stop at the first test, while 0 or 2 fail the
        // comparison.
        return !value.isNullOrEmpty() && value.toDouble() == 1.0;
    };
    UserRights rights;
    rights.NO_Insert = flag("NO_INSERT");
    rights.NO_Update = flag("NO_UPDATE");
    rights.NO_Delete = flag("NO_DELETE");
    return rights;
}

}  // namespace erp
