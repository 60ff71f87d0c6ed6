#pragma once
// Starts a workstation process of the tests on the fixture's database, logged on as a user the
// fixture made: the passwords go in its environment, never on its command line.

#include "platform/erpdb/schema/fixture/erp_fixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace erp::test::workstation {

inline std::unique_ptr<QProcess> inicia(erpdb::testing::ErpFixture& fx, const QTemporaryDir& settings,
                                        const QString& programa, const QString& usuario, QStringList args)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ERP_PASSWORD"), fx.password(usuario));
    env.insert(QStringLiteral("ERP_ROLE_PASSWORD"), fx.rolePassword());
    env.insert(QStringLiteral("ERP_MODULE_SETTINGS"), settings.filePath(QStringLiteral("none.ini")));
    p->setProcessEnvironment(env);
    args.prepend(usuario);
    args.prepend(fx.path());
    p->start(programa, args);
    return p;
}

}  // namespace erp::test::workstation
