// erpdb exec PATH --user U "BLOCK": runs a block or a DML statement (committed) and prints the
// number of rows a DML statement touched.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/sql/parser.h"
#include "tool_support.h"

namespace erp::erpdb::tool {
namespace {

int runExec(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const auto user = takeOption(args, QStringLiteral("--user"));
    rejectOptions(args);
    if (!user || args.size() != 2) throw Error(QStringLiteral("usage: erpdb exec PATH --user U \"BLOCK\""));
    auto session = Session::logon(args[0], *user, readPassword(QStringLiteral("Password for %1: ").arg(user->toUpper())));
    const QString statement = args[1];
    const qint64 rows = session->execute(statement);
    const QString word = sql::leadingKeyword(statement);
    if (word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE"))
        printLine(QString::number(rows));
    return 0;
}

const CommandRegistration registration{"exec", "PATH --user U \"BLOCK\"",
                                       "runs a block or a DML statement and prints the rows it touched", runExec};

}  // namespace
}  // namespace erp::erpdb::tool
