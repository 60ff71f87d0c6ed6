// erpdb pin-clock PATH [--user U] "yyyy-mm-dd hh:mm:ss" | --off: pins the server clock (SYSDATE of
// every session) to a moment, or lets it follow the machine's clock again. The history and every
// due date read that clock: only an administrator (U, ADMIN unless named, with his password from
// ERPDB_PASSWORD or asked) moves it.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/session.h"
#include "tool_support.h"

#include <QDateTime>

namespace erp::erpdb::tool {
namespace {

QDateTime parseMoment(const QString& text)
{
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime moment = QDateTime::fromString(text.trimmed(), QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    throw Error(QStringLiteral("Momento inválido: %1 (use \"aaaa-mm-dd hh:mm:ss\")").arg(text));
}

int runPinClock(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const bool off = takeFlag(args, QStringLiteral("--off"));
    const QString user = takeOption(args, QStringLiteral("--user")).value_or(QStringLiteral("ADMIN"));
    rejectOptions(args);
    if (args.size() != (off ? 1 : 2))
        throw Error(QStringLiteral("uso: erpdb pin-clock PATH [--user U] \"aaaa-mm-dd hh:mm:ss\" | --off"));
    const QDateTime moment = off ? QDateTime() : parseMoment(args[1]);
    if (!Session::logon(args[0], user, readPassword(QStringLiteral("Password for %1: ").arg(user.toUpper())))->isAdministrator())
        throw EngineError(QStringLiteral("ORA-01031"), QStringLiteral("insufficient privileges"));
    Database db(args[0]);
    if (off)
        db.unpinClock();
    else
        db.pinClock(TDateTime::fromDateTime(moment));
    return 0;
}

const CommandRegistration registration{"pin-clock", "PATH [--user U] \"yyyy-mm-dd hh:mm:ss\" | PATH [--user U] --off",
                                       "pins the server clock to a moment, or unpins it (an administrator's logon)",
                                       runPinClock};

}  // namespace
}  // namespace erp::erpdb::tool
