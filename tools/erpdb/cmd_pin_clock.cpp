// erpdb pin-clock PATH "yyyy-mm-dd hh:mm:ss" | --off: pins the server clock (SYSDATE of every
// session) to a moment, or lets it follow the machine's clock again.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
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
    rejectOptions(args);
    if (args.size() != (off ? 1 : 2))
        throw Error(QStringLiteral("uso: erpdb pin-clock PATH \"aaaa-mm-dd hh:mm:ss\" | --off"));
    Database db(args[0]);
    if (off)
        db.unpinClock();
    else
        db.pinClock(TDateTime::fromDateTime(parseMoment(args[1])));
    return 0;
}

const CommandRegistration registration{"pin-clock", "PATH \"yyyy-mm-dd hh:mm:ss\" | PATH --off",
                                       "pins the server clock to a moment, or unpins it", runPinClock};

}  // namespace
}  // namespace erp::erpdb::tool
