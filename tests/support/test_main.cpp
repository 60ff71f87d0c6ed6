// Test entry point shared by every test executable: Qt's offscreen platform (no display needed)
// and one application object for the whole run, as the module's host would have.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's settings (the windows' remembered layouts) of this run go to a folder of its
    // own, never to the real user's; the workstations a test starts inherit it.
    const QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
