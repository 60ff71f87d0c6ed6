// The orders' history names the workstation and the operating system's user a client gave of
// itself at its logon ("estacao@usuario"), without any statement of its own.

#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/schema/routines/order_guard.h"
#include "platform/erpdb/session.h"

#include <gtest/gtest.h>

namespace erp::erpdb::testing {
namespace {

struct ClientCase {
    const char* name;
    QString info;      // what the client gives at its logon
    QString historia;  // ESTACAO|USUARIO_MODULO as the history keeps them ("" for NULL)
};

class HistoryClientTest : public ::testing::TestWithParam<ClientCase> {};

TEST_P(HistoryClientTest, TheHistoryNamesWhatTheClientGaveAtItsLogon)
{
    const ClientCase& c = GetParam();
    ErpFixture fx;
    const OrderKey k = fx.order({.items = {{.quantidade = 1}}});
    const auto sessao = fx.logon(QStringLiteral("COMPRADOR"), true, c.info);
    sessao->execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'revista'"
                                   " WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2")
                        .arg(k.ano)
                        .arg(k.numero));
    sessao->commit();
    const ResultSet h = fx.admin().query(
        QStringLiteral("SELECT ESTACAO, USUARIO_MODULO FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA WHERE CAMPO = 'OBSERVACAO'"));
    ASSERT_EQ(h.rows.size(), 1u);
    EXPECT_EQ(h.rows[0].at(0).toString() + QLatin1Char('|') + h.rows[0].at(1).toString(), c.historia);
}

const QString kLonga = QString(70, u'W');

INSTANTIATE_TEST_SUITE_P(
    Clients, HistoryClientTest,
    ::testing::Values(
        ClientCase{"WorkstationAndUser", schema::clientInformation(QStringLiteral("maria"), QStringLiteral("COMPRAS-07")),
                   QStringLiteral("COMPRAS-07|maria")},
        // A host name holds no "@"; a user name may.
        ClientCase{"UserWithAnAt", schema::clientInformation(QStringLiteral("maria@corp.local"), QStringLiteral("COMPRAS-07")),
                   QStringLiteral("COMPRAS-07|maria@corp.local")},
        ClientCase{"NothingGiven", QString(), QStringLiteral("|")},
        // Another program's name, as it gave it: its workstation as far as is known.
        ClientCase{"NoSeparator", QStringLiteral("relatorios"), QStringLiteral("relatorios|")},
        ClientCase{"LongerThanTheHistoryKeeps", kLonga, kLonga.left(60) + QLatin1Char('|')}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::erpdb::testing
