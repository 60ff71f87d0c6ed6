// erpdb set-role-password PATH: the application role's new password, read from ERPDB_PASSWORD
// or asked without echo; never taken from the command line.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/schema_loader.h"
#include "tool_support.h"

namespace erp::erpdb::tool {
namespace {

int runSetRolePassword(const QStringList& argsIn)
{
    QStringList args = argsIn;
    rejectOptions(args);
    if (args.size() != 1)
        throw Error(QStringLiteral("uso: erpdb set-role-password PATH"));
    Database db(args[0]);
    const QString role = QLatin1String(schema::kApplicationRole);
    const QString password = readPassword(QStringLiteral("Nova senha do papel %1: ").arg(role));
    // The module sends the password unquoted after "IDENTIFIED BY": one word of letters and
    // digits that begins with a letter.
    bool word = !password.isEmpty() && password.at(0).isLetter();
    for (const QChar c : password)
        word = word && c.isLetterOrNumber() && c.unicode() < 128;
    if (!word)
        throw Error(QStringLiteral("A senha do papel deve ter só letras e dígitos e começar por uma letra"));
    db.setRolePassword(role, password);
    return 0;
}

const CommandRegistration registration{"set-role-password", "PATH",
                                       "changes the TAURA_USER role's password (ERPDB_PASSWORD or asked)",
                                       runSetRolePassword};

}  // namespace
}  // namespace erp::erpdb::tool
