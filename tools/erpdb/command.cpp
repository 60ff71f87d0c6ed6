/*
 * Holds the process-wide lists that registration objects fill from their constructors during
 * static initialization.
 */
#include "command.h"

namespace erp::erpdb::tool {

std::vector<Command>& commands()
{
    // Local to the function so that it is built on first use: registrations in other source files
    // run in an unspecified order.
    static std::vector<Command> list;
    return list;
}

const Command* findCommand(const QString& name)
{
    // The match is exact and the first registered wins; the pointer refers into the vector, so a
    // later registration can invalidate it.
    for (const Command& c : commands())
        if (c.name == name) return &c;
    return nullptr;
}

CommandRegistration::CommandRegistration(const char* name, const char* usage, const char* summary,
                                         std::function<int(const QStringList&)> run)
{
    commands().push_back(Command{QString::fromUtf8(name), QString::fromUtf8(usage), QString::fromUtf8(summary), std::move(run)});
}

// "create" applies options in list order, which within one source file is declaration order.
std::vector<CreateOption>& createOptions()
{
    static std::vector<CreateOption> list;
    return list;
}

CreateOptionRegistration::CreateOptionRegistration(const char* name, bool takesValue, const char* help,
                                                   std::function<void(Database&, const QString&)> apply)
{
    createOptions().push_back(CreateOption{QString::fromUtf8(name), takesValue, QString::fromUtf8(help), std::move(apply)});
}

std::vector<std::function<void()>>& startupHooks()
{
    static std::vector<std::function<void()>> list;
    return list;
}

StartupRegistration::StartupRegistration(std::function<void()> hook) { startupHooks().push_back(std::move(hook)); }

}  // namespace erp::erpdb::tool
