#pragma once
// Shared fixture of the widgets tests: a fresh SQLite database file per test through the data
// layer's SQLite driver, a shown and active window to put controls on, and the scripted dialog
// service (an unexpected message box fails the test).

#include "platform/data/connection.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/data_grid.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace erp::test {

// Adds a column over a field to a grid, named "col" + the field, as windows name theirs.
inline GridColumn& addGridColumn(DataGrid& grid, const char* field, const QString& caption, int width = 64)
{
    GridColumn c;
    c.name = QStringLiteral("col") + QLatin1String(field);
    c.fieldName = QLatin1String(field);
    c.caption = caption;
    c.width = width;
    return grid.addColumn(std::move(c));
}

class WidgetsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connection.setParams({{QStringLiteral("DriverID"), QStringLiteral("SQLite")},
                              {QStringLiteral("Database"), dir.filePath(QStringLiteral("test.db"))}});
        connection.open();
        window.setObjectName(QStringLiteral("F_Teste"));
        window.resize(640, 480);
        layout = new QVBoxLayout(&window);  // owned by the window
    }

    void exec(const QString& sql) { connection.executeDirect(sql); }

    // An open query with cached updates, as the module's edited queries are.
    std::unique_ptr<Query> openQuery(const QString& sql, const QString& name = QStringLiteral("Q_Teste"))
    {
        auto q = std::make_unique<Query>(&connection);
        q->setObjectName(name);
        q->setSql(sql);
        q->setCachedUpdates(true);
        q->open();
        return q;
    }

    // Shows the window and makes it the active one, so that focus changes deliver their events.
    void showWindow()
    {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Gives the focus to a control as a click or a Tab would.
    static void focus(QWidget& control, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        control.setFocus(reason);
        QApplication::processEvents();
    }

    // Types text key by key into a control, accented letters included.
    static void typeText(QWidget& control, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(&control, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, &control, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    QTemporaryDir dir;
    Connection connection;
    ScriptedDialogs boxes;
    QWidget window;
    QVBoxLayout* layout = nullptr;
};

}  // namespace erp::test
