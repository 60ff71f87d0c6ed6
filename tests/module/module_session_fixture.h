#pragma once
// A module session on a fresh ERP database: the fixture's database, the role password as a
// deployment setting, and a TGlobal_Library installed as Global_Library (restored afterwards)
// whose main connection's statements are recorded.

#include "module/connection_block.h"
#include "module/deployment_settings.h"
#include "module/global_library.h"
#include "platform/data/statement_monitor.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "scoped_env.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace erp::test {

class ModuleSessionTest : public ::testing::Test {
protected:
    ModuleSessionTest()
        : roleEnv(DeploymentSettings::kRolePasswordEnv, fx.rolePassword().toUtf8()),
          fileEnv(DeploymentSettings::kFileEnv, settingsDir.filePath(QStringLiteral("none.ini")).toLocal8Bit()),
          saved(std::exchange(Global_Library, &library))
    {
    }
    ~ModuleSessionTest() override { Global_Library = saved; }

    ConnectionBlock block(const QString& company = QStringLiteral("1")) const
    {
        return {fx.path(), QString::fromLatin1(erpdb::testing::ErpFixture::kUser),
                fx.password(QString::fromLatin1(erpdb::testing::ErpFixture::kUser)), company};
    }

    // Connects as the host does and forgets the set-up statements.
    void connect(const QString& company = QStringLiteral("1"))
    {
        library.connect(block(company));
        recorder.clear();
    }

    // Everything the monitor saw, statement texts and parameter values, as one text.
    QString monitorText() const
    {
        QString all;
        for (const MonitoredStatement& s : recorder.statements()) {
            all += s.sql + QLatin1Char('\n');
            for (const BindValue& b : s.params)
                all += b.name + QLatin1Char('=') + b.value.toString() + QLatin1Char('\n');
        }
        return all;
    }

    erpdb::testing::ErpFixture fx;
    QTemporaryDir settingsDir;
    ScopedEnv roleEnv;
    ScopedEnv fileEnv;
    ScopedEnv offlineEnv{DeploymentSettings::kOfflinePasswordEnv, std::nullopt};
    TGlobal_Library library;
    TGlobal_Library* saved;
    StatementRecorder recorder{library.DBXConnection.monitor()};
};

}  // namespace erp::test
