// erpdb create PATH --demo [--orders N] [--seed S] --credentials FILE: the ERP's schema and a
// demo data set in the new database. The demo users' passwords and the role's password are
// generated and written only to FILE (mode 0600), never printed.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/demo/demo_database.h"
#include "platform/erpdb/schema/routines/erp_routines.h"
#include "tool_support.h"

namespace erp::erpdb::tool {
namespace {

struct DemoSettings {
    schema::DemoOptions options;
    QString credentials;
};

DemoSettings& settings()
{
    static DemoSettings s;
    return s;
}

std::int64_t positiveNumber(const QString& option, const QString& value)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (!ok || n < 0)
        throw Error(QStringLiteral("%1: número inválido: %2").arg(option, value));
    return n;
}

void applyDemo(Database& db, const QString&)
{
    const DemoSettings& s = settings();
    if (s.credentials.isEmpty())
        throw Error(QStringLiteral("--demo precisa de --credentials ARQUIVO"));
    const schema::Credentials credentials = [] {
        schema::Credentials c = schema::createDemoCredentials();
        // The administrator's password is the one given to "create"; the file lists the others.
        std::erase_if(c.users, [](const schema::Account& a) {
            return a.name == QLatin1String(schema::kDemoAdministrator);
        });
        return c;
    }();
    schema::writeCredentialsFile(s.credentials, credentials);
    const schema::DemoOrderKeys keys = schema::populateDemoDatabase(db, credentials, s.options);
    printLine(QStringLiteral("%1 ordens, %2 itens, %3 parcelas, %4 distribuições")
                  .arg(keys.orders)
                  .arg(keys.items)
                  .arg(keys.installments)
                  .arg(keys.distributions));
}

// Applied in this order: the settings first, the demo last.
const CreateOptionRegistration orders{"--orders", true, "número de ordens de compra da demonstração (200)",
                                      [](Database&, const QString& v) {
                                          settings().options.orders = positiveNumber(QStringLiteral("--orders"), v);
                                      }};
const CreateOptionRegistration seed{"--seed", true, "semente dos dados de demonstração (1)",
                                    [](Database&, const QString& v) {
                                        settings().options.seed = quint64(positiveNumber(QStringLiteral("--seed"), v));
                                    }};
const CreateOptionRegistration credentialsFile{"--credentials", true,
                                               "arquivo (modo 0600) que recebe as senhas geradas",
                                               [](Database&, const QString& v) { settings().credentials = v; }};
const CreateOptionRegistration demo{"--demo", false, "cria o esquema do ERP com dados de demonstração", applyDemo};

const StartupRegistration routines{[] { schema::registerErpRoutines(); }};

}  // namespace
}  // namespace erp::erpdb::tool
