// erpdb create PATH [--admin NAME] [--group GROUP]: an empty ERP database (no ERP tables yet)
// with an administrator user whose password is ERPDB_PASSWORD (or asked). The file is its
// owner's alone, or his and GROUP's.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
#include "tool_support.h"

namespace erp::erpdb::tool {
namespace {

int runCreate(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString admin = takeOption(args, QStringLiteral("--admin")).value_or(QStringLiteral("ADMIN"));
    const QString group = takeOption(args, QStringLiteral("--group")).value_or(QString());
    // Options registered by other command files (such as --demo), applied in the order given.
    std::vector<std::pair<const CreateOption*, QString>> extra;
    for (const CreateOption& option : createOptions()) {
        const int k = int(args.indexOf(option.name));
        if (k < 0) continue;
        QString value;
        if (option.takesValue) value = takeOption(args, option.name).value_or(QString());
        else takeFlag(args, option.name);
        extra.emplace_back(&option, value);
    }
    rejectOptions(args);
    if (args.size() != 1) throw Error(QStringLiteral("usage: erpdb create PATH [--admin NAME] [--group GROUP]"));
    const QString password = readPassword(QStringLiteral("Password for %1: ").arg(admin.toUpper()));
    Database::create(args[0], admin, password, group);
    if (!extra.empty()) {
        Database db(args[0]);
        for (const auto& [option, value] : extra) option->apply(db, value);
    }
    return 0;
}

const CommandRegistration registration{"create", "PATH [--admin NAME] [--group GROUP]",
                                       "creates an empty ERP database with an administrator (password: ERPDB_PASSWORD),"
                                       " readable by its owner (and GROUP) only",
                                       runCreate};

}  // namespace
}  // namespace erp::erpdb::tool
