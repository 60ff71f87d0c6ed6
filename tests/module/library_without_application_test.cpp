// The host has no application object of its own (like the ERP, which is no Qt program): the
// library makes its own at the first export that needs one and removes it in LibExit.
// This program therefore has its own main without a QApplication.

#include "loaded_module.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <gtest/gtest.h>

namespace erp {
namespace {

TEST(LibraryWithoutApplication, CreatesItsOwnAtTheFirstExportAndRemovesItInLibExit)
{
    test::LoadedModule module;
    ASSERT_TRUE(module.loaded());
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "loading alone makes no application object";

    // Nowhere to connect to: the export fails, but only after it made the application object.
    EXPECT_THROW(module.DBSyncXE(nullptr, nullptr, "SERVER NAME=/nonexistent/erp.db\r\nUSER NAME=U\r\nPASSWORD=P\r\n"),
                 std::exception);
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);

    {
        // Non-modal: no clock check. Without a server the window's first search fails into one
        // error box, closed here as the user would close it.
        int boxesClosed = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
                ++boxesClosed;
            }
        });
        closer.start(20);
        module.Ex_F_OrdemCompraDireta(nullptr, 0);
        closer.stop();
        EXPECT_EQ(boxesClosed, 1);
    }
    bool mainWindowShown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        mainWindowShown |= qstrcmp(w->metaObject()->className(), "TF_OrdemCompraDireta") == 0 && w->isVisible();
    EXPECT_TRUE(mainWindowShown);

    module.LibExit();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

}  // namespace
}  // namespace erp

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
