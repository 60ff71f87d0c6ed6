// erpdb: create, inspect and administer an embedded ERP database file.
//   erpdb create PATH [--admin NAME] [--group GROUP]
//   erpdb pin-clock PATH [--user U] "MOMENT" | --off
//   erpdb query PATH --user U "SQL"
//   erpdb exec PATH --user U "BLOCK"
// Passwords come from ERPDB_PASSWORD or a prompt, never from the command line.

#include "command.h"
#include "platform/core/errors.h"
#include "tool_support.h"

#include <QCoreApplication>

using namespace erp::erpdb::tool;

namespace {

void usage()
{
    printError(QStringLiteral("usage: erpdb COMMAND ARGS..."));
    for (const Command& c : commands()) printError(QStringLiteral("  erpdb %1 %2\n      %3").arg(c.name, c.usage, c.summary));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    const Command* command = findCommand(args.takeFirst());
    if (!command) {
        usage();
        return 2;
    }
    try {
        for (const auto& hook : startupHooks()) hook();
        return command->run(args);
    } catch (const erp::Error& e) {
        printError(e.message());
        return 1;
    } catch (const std::exception& e) {
        printError(QString::fromUtf8(e.what()));
        return 1;
    }
}
