// The export bodies in this process, on a real ERP database, with the local clock, the message
// boxes and the modal showing replaced by the tests' own.

#include "module/deployment_settings.h"
#include "library/entry_points.h"
#include "module/global_library.h"
#include "module/helpers.h"
#include "module/local_clock.h"
#include "library/module_lifecycle.h"
#include "orders/browser/ordem_compra_direta.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "scoped_env.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace erp {
namespace {

// The text must match the module's warning exactly, accents included, because it is both the box
// to expect and the text compared afterwards.
const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

// The fixture's server clock reads 15/03/2025 10:00:00.
class EntryPointsTest : public ::testing::Test {
protected:
    // The constructor body runs after the members are built, so the role password and the settings
    // path are in the environment before the module loads. The destructor body runs before they
    // are destroyed, so the module shuts down while its database still exists.
    EntryPointsTest() { module::libraryLoad(); }
    ~EntryPointsTest() override { module::libExit(); }

    void connect(const char* company = "1")
    {
        // The three-argument form of arg() fills all places in one pass, so a percent sign
        // followed by a digit in the path or password is not taken for a place of its own.
        const QByteArray block = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=COMPRADOR\r\nPASSWORD=%2\r\nDEFAULT COMPANY=%3\r\n")
                                     .arg(fx.path(), fx.password(QStringLiteral("COMPRADOR")),
                                          QString::fromLatin1(company))
                                     .toLocal8Bit();
        module::DBSyncXE(block.constData());
    }

    static int mainWindows()
    {
        int n = 0;
        // qobject_cast gives null for a widget of another class, so each comparison adds 0 or 1.
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TF_OrdemCompraDireta*>(w) != nullptr;
        return n;
    }

    // Order matters here: role reads its password from fx and file builds its path from dir, so
    // both must come after them.
    erpdb::testing::ErpFixture fx;
    QTemporaryDir dir;
    test::ScopedEnv role{DeploymentSettings::kRolePasswordEnv, fx.rolePassword().toUtf8()};
    test::ScopedEnv file{DeploymentSettings::kFileEnv, dir.filePath(QStringLiteral("none.ini")).toLocal8Bit()};
};

struct ClockCase {
    const char* name;
    int hour, minute, second;  // local time on 15/03/2025
    bool shown;
};

class ModalClockCheckTest : public EntryPointsTest, public ::testing::WithParamInterface<ClockCase> {};

// Each case runs the modal opening once with a fixed local clock. Either the window is shown once,
// or one warning appears and the window is never shown.
TEST_P(ModalClockCheckTest, ShowsTheWindowWithinThreeHoursElseWarns)
{
    const ClockCase& c = GetParam();
    connect();
    ScopedLocalClock local([&c] { return TDateTime::fromParts(2025, 3, 15, c.hour, c.minute, c.second); });
    test::ScriptedDialogs boxes;
    test::ScriptedModals modals;
    // A scripted modal closes itself at once; otherwise the modal call below would have nothing to
    // end it.
    if (c.shown)
        modals.on(QStringLiteral("TF_OrdemCompraDireta"), [](QDialog& w) { w.close(); });
    else
        boxes.expect(MsgResult::Ok, kClockWarning);

    module::Ex_F_OrdemCompraDireta(true);

    EXPECT_EQ(modals.shownCount(QStringLiteral("TF_OrdemCompraDireta")), c.shown ? 1 : 0);
    if (!c.shown) {
        // The size is asserted first because the lines below index the first box.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Warning);
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(boxes.shown()[0].text, kClockWarning);
    }
    EXPECT_EQ(mainWindows(), 0) << "the modal window is destroyed in both cases";
    EXPECT_EQ(F_OrdemCompraDireta, nullptr);
}

// With the server at 10:00:00 the accepted range is 07:00:00 to 13:00:00, both ends included. At
// 13:00:01 the difference is 10801 seconds against a limit of 10800, so the warning is due.
const ClockCase kClocks[] = {
    {"Same", 10, 0, 0, true},
    {"ExactlyThreeHoursAhead", 13, 0, 0, true},
    {"ExactlyThreeHoursBehind", 7, 0, 0, true},
    {"OneSecondMoreAhead", 13, 0, 1, false},
    {"OneSecondMoreBehind", 6, 59, 59, false},
};

INSTANTIATE_TEST_SUITE_P(Clocks, ModalClockCheckTest, ::testing::ValuesIn(kClocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryPointsTest, NonModalOpeningMakesNoClockCheck)
{
    connect();
    // This is almost five years from the server's clock, far past the limit that makes the modal
    // opening warn.
    ScopedLocalClock local([] { return TDateTime::fromParts(2030, 1, 1); });
    test::ScriptedDialogs boxes;  // fails the test on any box
    module::Ex_F_OrdemCompraDireta(false);
    // The non-modal window outlives the call, so the global pointer stays set, unlike after the
    // modal opening.
    ASSERT_NE(F_OrdemCompraDireta, nullptr);
    EXPECT_TRUE(F_OrdemCompraDireta->isVisible());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(EntryPointsTest, SetEmpresaChangesTheSessionsCompany)
{
    erpdb::testing::CompanyRow second;
    second.codigo = 2;
    fx.company(second);
    connect();
    // The session started in company 1, so the 2 read below can only come from this call.
    module::SetEmpresa(2);
    EXPECT_EQ(EmpresaAtual(), Variant(std::int32_t{2}));
}

TEST_F(EntryPointsTest, BlockWithoutDefaultCompanyConnectsWithCompanyZero)
{
    // Lower-case keys, bare line feeds and no final line end must be read like the usual form. The
    // block is written out here because connect() always adds a default company.
    const QByteArray block = QStringLiteral("server name=%1\nuser name=COMPRADOR\npassword=%2")
                                 .arg(fx.path(), fx.password(QStringLiteral("COMPRADOR")))
                                 .toLocal8Bit();
    module::DBSyncXE(block.constData());
    EXPECT_TRUE(Global_Library->DBXConnection.connected());
    EXPECT_EQ(EmpresaAtual(), Variant(std::int32_t{0}));
}

TEST_F(EntryPointsTest, BlankBeforeEqualsLeavesTheDatabaseEmptyAndTheConnectFails)
{
    // The blank belongs to the key, so "SERVER NAME " is not recognised as the server's name and
    // its path never reaches the Database parameter.
    const QByteArray block = QStringLiteral("SERVER NAME =%1\r\nUSER NAME=COMPRADOR\r\nPASSWORD=%2\r\n")
                                 .arg(fx.path(), fx.password(QStringLiteral("COMPRADOR")))
                                 .toLocal8Bit();
    EXPECT_ANY_THROW(module::DBSyncXE(block.constData()));
    EXPECT_TRUE(Global_Library->DBXConnection.param(QStringLiteral("Database")).isEmpty());
    EXPECT_FALSE(Global_Library->DBXConnection.connected());
}

}  // namespace
}  // namespace erp
