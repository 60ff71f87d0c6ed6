// erpdb query PATH --user U "SQL": runs one statement and prints the column names, then one
// line per row, fields separated by a tab.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/session.h"
#include "tool_support.h"

namespace erp::erpdb::tool {
namespace {

int runQuery(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const auto user = takeOption(args, QStringLiteral("--user"));
    rejectOptions(args);
    if (!user || args.size() != 2) throw Error(QStringLiteral("usage: erpdb query PATH --user U \"SQL\""));
    auto session = Session::logon(args[0], *user, readPassword(QStringLiteral("Password for %1: ").arg(user->toUpper())));
    auto cursor = session->open(args[1]);
    QStringList names;
    for (const ColumnInfo& c : cursor->columns()) names << c.name;
    printLine(names.join(QLatin1Char('\t')));
    const int n = int(cursor->columns().size());
    while (cursor->next()) {
        QStringList fields;
        for (int k = 0; k < n; ++k) fields << plainText(cursor->value(k));
        printLine(fields.join(QLatin1Char('\t')));
    }
    return 0;
}

const CommandRegistration registration{"query", "PATH --user U \"SQL\"",
                                       "runs a query and prints its rows, tab-separated", runQuery};

}  // namespace
}  // namespace erp::erpdb::tool
