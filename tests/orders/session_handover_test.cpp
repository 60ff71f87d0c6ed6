// The connection-handover constructor of the browser: it brings its own session and frees it.
#include "orders_fixture.h"

#include "orders/editor/ordem_compra_direta_detalhe.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

class SessionHandoverTest : public OrdersFixture {};

TEST_F(SessionHandoverTest, WithoutASessionTheWindowConnectsOneAndFreesItWhenDestroyed)
{
    // No session yet, as in a program that creates the window by itself.
    TGlobal_Library* modulo = std::exchange(Global_Library, nullptr);
    const ConnectionBlock b = block();
    {
        TF_OrdemCompraDireta janela(nullptr, b.serverName, b.userName, b.password, QStringLiteral("1"));
        EXPECT_TRUE(janela.destroyGlobalLibrary);
        ASSERT_NE(Global_Library, nullptr);
        EXPECT_NE(Global_Library, modulo);
        EXPECT_TRUE(Global_Library->DBXConnection.connected());
        EXPECT_EQ(Global_Library->DBXConnection.param(QStringLiteral("Database")), b.serverName);
    }
    EXPECT_EQ(Global_Library, nullptr);
    Global_Library = modulo;
}

// Regression: the session that failed to connect stayed in Global_Library, and every later
// query failed with "not open" instead of connecting again.
TEST_F(SessionHandoverTest, AFailedConnectionLeavesNoSessionBehind)
{
    TGlobal_Library* modulo = std::exchange(Global_Library, nullptr);
    const ConnectionBlock b = block();
    EXPECT_THROW(TF_OrdemCompraDireta(nullptr, b.serverName, b.userName, QStringLiteral("senha errada"), QStringLiteral("1")),
                 Error);
    EXPECT_EQ(Global_Library, nullptr);
    {
        TF_OrdemCompraDireta janela(nullptr, b.serverName, b.userName, b.password, QStringLiteral("1"));
        ASSERT_NE(Global_Library, nullptr);
        EXPECT_TRUE(Global_Library->DBXConnection.connected());
    }
    Global_Library = modulo;
}

TEST_F(SessionHandoverTest, AnExistingSessionIsKeptButFreedWithTheWindow)
{
    // The fixture's session is Global_Library; the window must not make another.
    TGlobal_Library* antes = Global_Library;
    auto janela = std::make_unique<TF_OrdemCompraDireta>(nullptr, QStringLiteral("outro.db"), QStringLiteral("OUTRO"),
                                                          QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_EQ(Global_Library, antes);
    EXPECT_TRUE(Global_Library->DBXConnection.connected());
    // The fixture owns its session object: hand the window a copy of the variable to free.
    Global_Library = new TGlobal_Library();
    janela.reset();
    EXPECT_EQ(Global_Library, nullptr);
    Global_Library = antes;
}

TEST_F(SessionHandoverTest, TheStandardConstructorLeavesTheSessionAlone)
{
    {
        TF_OrdemCompraDireta janela;
        EXPECT_FALSE(janela.destroyGlobalLibrary);
        // One editor for the browser's lifetime, released with it.
        ASSERT_NE(F_OrdemCompraDiretaDetalhe, nullptr);
        EXPECT_EQ(F_OrdemCompraDiretaDetalhe->parent(), &janela);
    }
    EXPECT_EQ(F_OrdemCompraDiretaDetalhe, nullptr);
    ASSERT_EQ(Global_Library, &library);
    EXPECT_TRUE(library.DBXConnection.connected());
}

}  // namespace
}  // namespace erp::test
