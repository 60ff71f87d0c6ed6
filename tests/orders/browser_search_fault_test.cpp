// A search the database does not answer, held by another session's lock or cut by the
// statement timeout: the list shown before stays, ticks included, and the message says so.
#include "orders_fixture.h"

#include "platform/erpdb/session.h"
#include "platform/widgets/data_date_edit.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

struct BuscaFalhaCase {
    const char* name;
    const char* statementTimeout;  // the deployment's setting, in seconds; empty: the default
    const char* code;              // what the failure carries (on the server: the embedded file
                                   // keeps answering readers while a writer holds it)
};

class SearchFaultTest : public OrdersFixture, public ::testing::WithParamInterface<BuscaFalhaCase> {
protected:
    // Another session holds the orders' table (on the embedded engine: the file). On the server no
    // one reads it until rollback; the embedded file lets readers read what is committed while a
    // writer holds it.
    void bloqueia()
    {
        erpdb::Session& s = fx.admin();
        s.startTransaction();
        if (s.isServer())
            s.runEngineScript(QStringLiteral("LOCK TABLE \"TAURA_MAT\".\"ORDEM_COMPRA\" IN ACCESS EXCLUSIVE MODE;\n"));
        else
            // Any write holds the embedded file; the orders themselves are approved, which the
            // database keeps as they are.
            s.execute(QStringLiteral("UPDATE TAURA_MAT.MATERIAL SET NOME = NOME"));
    }
};

TEST_P(SearchFaultTest, TheListStaysAsItWasAndTheMessageSaysSo)
{
    const BuscaFalhaCase& c = GetParam();
    if (*c.statementTimeout)
        tempoLimiteDeComandos(c.statementTimeout);
    const auto ordem = fx.order({.situation = Situation::Aprovado, .emissao = hoje(), .items = {{.quantidade = 1}}});
    const auto outra = fx.order({.situation = Situation::Aprovado, .emissao = hoje().addDays(-1), .items = {{.quantidade = 1}}});
    const auto antiga = fx.order({.situation = Situation::Aprovado, .emissao = hoje().addDays(-60), .items = {{.quantidade = 1}}});
    abre();
    ASSERT_EQ(listados(), (std::vector<std::int64_t>{outra.numero, ordem.numero}));
    clicaMarca(outra.numero, true);

    // A search of a longer period, which would list the old order too.
    browser->edtDateInicial->setDate(hoje().addDays(-90));
    const std::vector<std::int64_t> todas{antiga.numero, outra.numero, ordem.numero};
    bloqueia();
    const bool servidor = fx.admin().isServer();
    if (servidor)
        boxes.expect(MsgResult::Ok, QStringLiteral("a lista não foi alterada"));
    browser->btnLocaliza->click();
    fx.admin().rollback();

    if (servidor) {
        ASSERT_EQ(boxes.shown().size(), 1u);
        const QString texto = boxes.shown()[0].text;
        // The database's own text after the buyer's, its code once.
        const QString codigo = QString::fromLatin1(c.code);
        EXPECT_TRUE(texto.contains(QStringLiteral("\n(") + codigo + QStringLiteral(": "))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(codigo + QStringLiteral(": ") + codigo)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("nada foi gravado"))) << texto.toStdString();
        EXPECT_EQ(listados(), (std::vector<std::int64_t>{outra.numero, ordem.numero}));
        EXPECT_TRUE(marcada(outra.numero));
        EXPECT_FALSE(marcada(ordem.numero));
        // Once the database answers, the same search lists the longer period.
        browser->btnLocaliza->click();
    }
    EXPECT_EQ(boxes.shown().size(), servidor ? 1u : 0u);
    EXPECT_EQ(listados(), todas);
}

INSTANTIATE_TEST_SUITE_P(Faults, SearchFaultTest,
                         ::testing::Values(BuscaFalhaCase{"LockNotReleased", "", "ORA-00054"},
                                           BuscaFalhaCase{"StatementTimedOut", "0.3", "ORA-03156"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
