#include "library/entry_points.h"
#include "module/global_library.h"
#include "framework/lookup/lookup_dialogs.h"
#include "library/module_lifecycle.h"
#include "orders/browser/ordem_compra_direta.h"
#include "platform/core/format_settings.h"
#include "platform/widgets/qt_translations.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>

namespace erp {
namespace {

// Each test loads the library's objects into this process and tears them down again.
class ModuleLifecycleTest : public ::testing::Test {
protected:
    ~ModuleLifecycleTest() override { module::libExit(); }

    // Notes the destruction of obj under name, and whether its module-wide variable was
    // already cleared when it went.
    template <class T>
    void watch(T* obj, T* const& variable, const char* name)
    {
        QObject::connect(obj, &QObject::destroyed, [this, &variable, name] {
            destroyed.push_back(name);
            clearedFirst.push_back(variable == nullptr);
        });
    }

    std::vector<std::string> destroyed;
    std::vector<bool> clearedFirst;
};

TEST_F(ModuleLifecycleTest, LoadCreatesTheSharedObjectsUnconnected)
{
    module::libraryLoad();
    ASSERT_NE(Global_Library, nullptr);
    EXPECT_NE(F_PesquisaGlobal7, nullptr);  // the test runs an application object already
    EXPECT_NE(F_PesquisaGlobalXE, nullptr);
    EXPECT_FALSE(Global_Library->DBXConnection.connected());
    EXPECT_FALSE(Global_Library->SQLconectionThreads.connected());
    EXPECT_FALSE(Global_Library->ePDVOFFLine());
    EXPECT_FALSE(F_PesquisaGlobalXE->isVisible());
    // Both dialogs search on the session's main connection.
    EXPECT_EQ(F_PesquisaGlobal7->query.connection(), &Global_Library->DBXConnection);
    EXPECT_EQ(F_PesquisaGlobalXE->query.connection(), &Global_Library->DBXConnection);
    EXPECT_FALSE(module::ownsApplication());
}

TEST_F(ModuleLifecycleTest, LoadFixesTheShortDateFormat)
{
    FormatSettings other;
    other.shortDateFormat = QStringLiteral("yyyy-mm-dd");
    ScopedFormatSettings scoped(other);
    module::libraryLoad();
    EXPECT_EQ(formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
}

TEST_F(ModuleLifecycleTest, LibExitDestroysInReverseOrderClearingEachVariableFirst)
{
    module::libraryLoad();
    watch(Global_Library, Global_Library, "Global_Library");
    watch(F_PesquisaGlobal7, F_PesquisaGlobal7, "F_PesquisaGlobal7");
    watch(F_PesquisaGlobalXE, F_PesquisaGlobalXE, "F_PesquisaGlobalXE");

    module::libExit();

    EXPECT_EQ(destroyed, (std::vector<std::string>{"F_PesquisaGlobalXE", "F_PesquisaGlobal7", "Global_Library"}));
    EXPECT_EQ(clearedFirst, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Global_Library, nullptr);
}

TEST_F(ModuleLifecycleTest, TwoNonModalOpeningsMakeTwoWindowsWithoutAClockCheck)
{
    module::libraryLoad();
    // Not connected: a clock check would need the server and fail. Showing the window reads
    // the server's date for its period, which fails into one error box per window.
    test::ScriptedDialogs boxes;
    boxes.expect(MsgResult::Ok).expect(MsgResult::Ok);
    module::Ex_F_OrdemCompraDireta(false);
    QPointer<TF_OrdemCompraDireta> first = F_OrdemCompraDireta;
    module::Ex_F_OrdemCompraDireta(false);
    QPointer<TF_OrdemCompraDireta> second = F_OrdemCompraDireta;

    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    for (const MessageRequest& box : boxes.shown())
        EXPECT_NE(box.kind, MsgKind::Warning) << box.text.toStdString();  // the clock warning

    first->close();  // closed by the user: hidden, not destroyed
    EXPECT_FALSE(first.isNull());

    module::libExit();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST_F(ModuleLifecycleTest, ModalOpeningWithoutConnectionFailsAndLeavesNoWindow)
{
    module::libraryLoad();
    EXPECT_ANY_THROW(module::Ex_F_OrdemCompraDireta(true));
    EXPECT_EQ(F_OrdemCompraDireta, nullptr);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* w) {
        return qobject_cast<TF_OrdemCompraDireta*>(w) != nullptr;
    }));
}

TEST_F(ModuleLifecycleTest, ExportsAfterLibExitRaiseInsteadOfCrashing)
{
    module::libraryLoad();
    module::libExit();
    EXPECT_ANY_THROW(module::SetEmpresa(1));
}

// Qt's own buttons and dialogs used to speak English beside the module's Portuguese, and the
// message boxes relabelled three of their buttons by hand. Loading the module gives every
// standard button Qt's Brazilian Portuguese text; LibExit takes the texts out again.
struct QtTextCase {
    const char* name;
    QDialogButtonBox::StandardButton button;
    const char* text;
};

class QtTextsTest : public ModuleLifecycleTest, public ::testing::WithParamInterface<QtTextCase> {
protected:
    static QString buttonBoxText(QDialogButtonBox::StandardButton button)
    {
        QDialogButtonBox box(button);
        return box.button(button)->text();
    }
    static QString messageBoxText(QDialogButtonBox::StandardButton button)
    {
        const auto standard = QMessageBox::StandardButton(int(button));
        QMessageBox box;
        box.setStandardButtons(standard);
        return box.button(standard)->text();
    }
};

TEST_P(QtTextsTest, LoadGivesQtsStandardButtonsTheirPortugueseText)
{
    const QtTextCase& c = GetParam();
    const QString before = buttonBoxText(c.button);
    module::libraryLoad();
    EXPECT_TRUE(qtTranslationsInstalled()) << qtTranslationsFolder().toStdString();
    EXPECT_EQ(buttonBoxText(c.button), QString::fromUtf8(c.text));
    EXPECT_EQ(messageBoxText(c.button), QString::fromUtf8(c.text));
    module::libExit();
    EXPECT_FALSE(qtTranslationsInstalled());
    EXPECT_EQ(buttonBoxText(c.button), before);
    EXPECT_NE(before, QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(ModuleLifecycle, QtTextsTest,
                         ::testing::Values(QtTextCase{"Cancel", QDialogButtonBox::Cancel, "Cancelar"},
                                           QtTextCase{"Yes", QDialogButtonBox::Yes, "&Sim"},
                                           QtTextCase{"No", QDialogButtonBox::No, "&Não"},
                                           QtTextCase{"Save", QDialogButtonBox::Save, "Salvar"},
                                           QtTextCase{"Close", QDialogButtonBox::Close, "Fechar"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp
