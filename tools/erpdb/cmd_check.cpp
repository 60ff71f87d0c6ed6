// erpdb check PATH: the integrity check of an ERP database. Lists every fault and exits 1 when
// there is any, 0 when there is none.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/integrity_check.h"
#include "platform/erpdb/session.h"
#include "tool_support.h"

namespace erp::erpdb::tool {
namespace {

int runCheck(const QStringList& argsIn)
{
    QStringList args = argsIn;
    rejectOptions(args);
    if (args.size() != 1)
        throw Error(QStringLiteral("uso: erpdb check PATH"));
    Database db(args[0]);
    const QStringList faults = schema::checkIntegrity(*db.adminSession());
    for (const QString& fault : faults)
        printLine(fault);
    if (!faults.isEmpty())
        return 1;
    printLine(QStringLiteral("OK"));
    return 0;
}

const CommandRegistration registration{"check", "PATH",
                                       "checks foreign keys, installments against order totals, the order e-mails of the queue and sequences",
                                       runCheck};

}  // namespace
}  // namespace erp::erpdb::tool
