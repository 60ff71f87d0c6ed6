#pragma once
// The erpdb tool's commands. Each command lives in its own cmd_<name>.cpp and registers itself
// with one line at namespace scope:
//
//   static const erp::erpdb::tool::CommandRegistration registration{
//       "pin-clock", "PATH MOMENT", "pins the server clock", runPinClock};
//
// run gets the arguments after the command name and returns the process exit code; failures
// may also be thrown (erp::Error), which main prints on standard error with exit code 1.
// Options of "create" (such as --demo) register the same way through CreateOption.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace erp::erpdb {
class Database;
}

namespace erp::erpdb::tool {

struct Command {
    QString name;
    QString usage;
    QString summary;
    std::function<int(const QStringList& args)> run;
};

std::vector<Command>& commands();
const Command* findCommand(const QString& name);

struct CommandRegistration {
    CommandRegistration(const char* name, const char* usage, const char* summary,
                        std::function<int(const QStringList&)> run);
};

// An option of "erpdb create PATH [--admin NAME] [--option [VALUE]]": applied to the new
// database after it exists. takesValue: the option is followed by one value.
struct CreateOption {
    QString name;  // with the dashes: "--demo"
    bool takesValue = false;
    QString help;
    std::function<void(Database& db, const QString& value)> apply;
};

std::vector<CreateOption>& createOptions();

struct CreateOptionRegistration {
    CreateOptionRegistration(const char* name, bool takesValue, const char* help,
                             std::function<void(Database&, const QString&)> apply);
};

// Work done once before any command runs, such as registering the ERP's routines:
//   static const erp::erpdb::tool::StartupRegistration startup{[] { registerErpRoutines(); }};
std::vector<std::function<void()>>& startupHooks();

struct StartupRegistration {
    explicit StartupRegistration(std::function<void()> hook);
};

}  // namespace erp::erpdb::tool
