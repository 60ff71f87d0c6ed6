#pragma once
// Shared fixture of the framework's tests: a session (Global_Library) whose main connection
// opens a fresh database file in a temporary folder, the scripted dialog and modal services,
// and helpers to fill and read tables.

#include "module/global_library.h"
#include "platform/data/query.h"
#include "support/scripted_dialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace erp::test {

class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous_ = Global_Library;
        session = std::make_unique<TGlobal_Library>();
        session->DBXConnection.afterConnect = nullptr;  // a plain database: no ERP session set-up
        session->DBXConnection.setParams({{QStringLiteral("DriverID"), QStringLiteral("SQLite")},
                                          {QStringLiteral("Database"), dir.filePath(QStringLiteral("erp.db"))}});
        session->DBXConnection.open();
        Global_Library = session.get();
    }

    void TearDown() override
    {
        Global_Library = previous_;
    }

    Connection& connection() { return session->DBXConnection; }

    void exec(const QString& sql) { connection().executeDirect(sql); }

    // The first column of a statement's rows, as text.
    QStringList column(const QString& sql)
    {
        QStringList values;
        auto cursor = connection().execute(sql, {});
        while (cursor->next())
            values << cursor->value(0).toString();
        return values;
    }

    QTemporaryDir dir;
    std::unique_ptr<TGlobal_Library> session;

private:
    TGlobal_Library* previous_ = nullptr;
};

}  // namespace erp::test
