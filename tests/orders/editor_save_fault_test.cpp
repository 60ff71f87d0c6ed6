// The order's save when the database does not answer, held by another workstation's write or cut
// by the statement timeout: the buyer reads why and that nothing was stored, the typed values stay
// in the window, the order is as it was, and once the database answers "Grava" stores them.
#include "editor_fixture.h"

#include "platform/erpdb/session.h"
#include "platform/widgets/data_edit.h"

#include <gtest/gtest.h>

namespace erp::test {
namespace {

struct GravacaoFalhaCase {
    const char* name;
    const char* statementTimeout;  // the deployment's setting, in seconds; empty: the default
    const char* texto;             // the buyer's part of the message
    const char* code;
};

void PrintTo(const GravacaoFalhaCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrderSaveFaultTest : public EditorFixture, public ::testing::WithParamInterface<GravacaoFalhaCase> {
protected:
    // Another workstation writes the orders' table and has not committed.
    void outraEstacaoGrava()
    {
        erpdb::Session& s = fx.admin();
        s.startTransaction();
        s.execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'outra estação'"));
    }
};

TEST_P(OrderSaveFaultTest, TheTypedFreightStaysAndGravaStoresItOnceTheDatabaseAnswers)
{
    const GravacaoFalhaCase& c = GetParam();
    if (*c.statementTimeout)
        tempoLimiteDeComandos(c.statementTimeout);
    const auto ordem = fx.order();
    boxes.expect(MsgResult::Ok, QString::fromUtf8(c.texto));
    QString gravadoNaFalha;
    altera(ordem.numero, [&](Editor& e) {
        digita(*e.edtValorFrete, QStringLiteral("42"));
        outraEstacaoGrava();
        e.B_Grava->click();
        fx.admin().rollback();
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
        const QString texto = boxes.shown()[0].text;
        EXPECT_TRUE(texto.contains(QStringLiteral("\n(") + QString::fromLatin1(c.code) + QStringLiteral(": ")))
            << texto.toStdString();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.edtValorFrete->text(), QStringLiteral("42"));
        gravadoNaFalha = gravado(ordem.numero, QStringLiteral("FRETE"));

        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible()) << boxes.texts().join(u'\n').toStdString();
    });
    EXPECT_EQ(gravadoNaFalha, QStringLiteral("0"));
    EXPECT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("FRETE")), QStringLiteral("42"));
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("OBSERVACAO")), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OrderSaveFaultTest,
    ::testing::Values(GravacaoFalhaCase{"LockNotReleased", "",
                                        "O banco de dados está ocupado com a gravação de outra estação e não liberou a "
                                        "tempo; nada foi gravado. Tente de novo em instantes.",
                                        "ORA-00054"},
                      GravacaoFalhaCase{"StatementTimedOut", "0.3",
                                        "O banco de dados não respondeu dentro do tempo limite; nada foi gravado. Tente "
                                        "de novo em instantes; se continuar, chame o suporte.",
                                        "ORA-03156"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
