// The built library from the outside: loaded with dlopen and driven through its C exports in
// the host's order, on a real ERP database.

#include "loaded_module.h"
#include "module/deployment_settings.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "scoped_env.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <exception>
#include <gtest/gtest.h>

namespace erp {
namespace {

// The members' order matters: role and file read fx and dir, and module comes after them so that
// the library is loaded with both variables set. Destruction runs backwards, so the library is
// unloaded before the variables are restored and the database goes.
class LibraryDlopenTest : public ::testing::Test {
protected:
    std::string block(const QString& password) const
    {
        // Both values go into one arg call, which replaces in a single pass: a password holding %1
        // stays as it is.
        return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=COMPRADOR\r\nPASSWORD=%2\r\nDEFAULT COMPANY=1\r\n")
            .arg(fx.path(), password)
            .toStdString();
    }
    std::string block() const { return block(fx.password(QStringLiteral("COMPRADOR"))); }

    // Answers the next modal window: notes its class and text and closes it.
    void answerNextModal()
    {
        // A modal export returns only after its window closes, so this must be called before it;
        // the timer then fires inside the window's event loop. It ticks every 20 ms until a modal
        // window is there, answers that one and deletes itself.
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            shownClass = QString::fromLatin1(modal->metaObject()->className());
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                shownText = box->text();
            modal->close();
            timer->deleteLater();
        });
        timer->start(20);
    }

    // Counts by class name, so the test needs no header of the window class.
    static int mainWindows()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qstrcmp(w->metaObject()->className(), "TF_OrdemCompraDireta") == 0;
        return n;
    }

    erpdb::testing::ErpFixture fx{erpdb::testing::FixtureOptions{.clock = std::nullopt, .createDefaultCompany = true}};
    QTemporaryDir dir;
    test::ScopedEnv role{DeploymentSettings::kRolePasswordEnv, fx.rolePassword().toUtf8()};
    test::ScopedEnv file{DeploymentSettings::kFileEnv, dir.filePath(QStringLiteral("none.ini")).toLocal8Bit()};
    test::LoadedModule module;
    QString shownClass;
    QString shownText;
};

TEST_F(LibraryDlopenTest, ExportsOnlyTheFourEntryPoints)
{
    // A missing export is a null pointer, so the test stops here rather than call through it.
    ASSERT_TRUE(module.loaded());
    EXPECT_EQ(module.symbol("_ZN3erp6module8libExitEv"), nullptr);  // erp::module::libExit()
    EXPECT_EQ(module.symbol("Global_Library"), nullptr);
    module.LibExit();  // a host calls it before unloading; the load made the lookup dialogs
}

TEST_F(LibraryDlopenTest, HostOrderOpensTheMainWindowModally)
{
    ASSERT_TRUE(module.loaded());
    const std::string b = block();
    module.DBSyncXE(nullptr, nullptr, b.c_str());
    module.SetEmpresa(1);

    answerNextModal();
    module.Ex_F_OrdemCompraDireta(nullptr, 1);
    EXPECT_EQ(shownClass, QStringLiteral("TF_OrdemCompraDireta"));
    EXPECT_EQ(mainWindows(), 0) << "a modal window is destroyed before the call returns";

    module.LibExit();
}

TEST_F(LibraryDlopenTest, ServerClockFarFromTheLocalOneWarnsAndShowsNoWindow)
{
    ASSERT_TRUE(module.loaded());
    fx.pinClock(TDateTime::fromParts(2020, 1, 1, 12, 0, 0));
    const std::string b = block();
    module.DBSyncXE(nullptr, nullptr, b.c_str());

    // Only one window is answered: a main window opened after the warning would stay open and keep
    // the call from returning.
    answerNextModal();
    module.Ex_F_OrdemCompraDireta(nullptr, 1);
    EXPECT_EQ(shownClass, QStringLiteral("QMessageBox"));
    EXPECT_EQ(shownText, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    EXPECT_EQ(mainWindows(), 0);

    module.LibExit();
}

TEST_F(LibraryDlopenTest, FailedConnectReachesTheHostAsAnExceptionWithoutThePassword)
{
    ASSERT_TRUE(module.loaded());
    // Server, user and company are the right ones, so the password alone makes the connect fail.
    const std::string b = block(QStringLiteral("wrong-password-123"));
    try {
        module.DBSyncXE(nullptr, nullptr, b.c_str());
        ADD_FAILURE() << "connected with a wrong password";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).find("wrong-password-123"), std::string::npos) << e.what();
    }
    // Even after a failed connect, the objects made by the load have to be torn down before the
    // unload.
    module.LibExit();
}

}  // namespace
}  // namespace erp
