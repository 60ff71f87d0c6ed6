// erpdb set-password PATH USER: a user's new password, read from ERPDB_PASSWORD or asked
// without echo; never taken from the command line.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
#include "tool_support.h"

namespace erp::erpdb::tool {
namespace {

int runSetPassword(const QStringList& argsIn)
{
    QStringList args = argsIn;
    rejectOptions(args);
    if (args.size() != 2)
        throw Error(QStringLiteral("uso: erpdb set-password PATH USUARIO"));
    Database db(args[0]);
    const QString user = args[1].toUpper();
    if (!db.userExists(user))
        throw Error(QStringLiteral("Usuário %1 não existe").arg(user));
    const QString password = readPassword(QStringLiteral("Nova senha de %1: ").arg(user));
    if (password.isEmpty())
        throw Error(QStringLiteral("A senha não pode ser vazia"));
    db.setPassword(user, password);
    return 0;
}

const CommandRegistration registration{"set-password", "PATH USER",
                                       "changes a user's password (ERPDB_PASSWORD or asked)", runSetPassword};

}  // namespace
}  // namespace erp::erpdb::tool
