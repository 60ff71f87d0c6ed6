#pragma once
// Shared fixture of the data layer's tests: a fresh SQLite database file in a temporary
// folder per test, an open connection to it, and a recorder on its statement monitor.

#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/data/statement_monitor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace erp::test {

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connection.setParams({{QStringLiteral("DriverID"), QStringLiteral("SQLite")},
                              {QStringLiteral("Database"), dir.filePath(QStringLiteral("test.db"))}});
        connection.open();
    }

    // Runs statements that set up the test's data, outside the recorder's view.
    void exec(const QString& sql)
    {
        connection.executeDirect(sql);
    }

    // A query on the connection with the statement and an object name for messages.
    std::unique_ptr<Query> query(const QString& sql, const QString& name = QStringLiteral("Q_Test"))
    {
        auto q = std::make_unique<Query>(&connection);
        q->setObjectName(name);
        q->setSql(sql);
        return q;
    }

    // One column of a table, ordered by the first column, as text.
    QStringList column(const QString& sql)
    {
        QStringList values;
        auto cursor = connection.execute(sql, {});
        while (cursor->next())
            values << cursor->value(0).toString();
        return values;
    }

    QTemporaryDir dir;
    Connection connection;
};

}  // namespace erp::test
