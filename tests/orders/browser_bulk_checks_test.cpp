// The bulk selection over orders the list has not read yet: each gets the save checks a post of
// its row would run, and the first order they refuse, in the list's order, ends the pass there
// with its message, as on the rows read.
#include "orders_fixture.h"

#include "orders/model/order_rules.h"

#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace erp::test {
namespace {

using erpdb::testing::OrderKey;

// Orders of the period, every one eligible for a tick; the list reads a few at a time.
constexpr int kOrdens = 40;
constexpr int kLinhasPorLeitura = 5;
// Where the refused order stands in the list, far past what the list reads at first.
constexpr int kPosicaoRecusada = kOrdens - 3;

enum class Botao { SelecionarTodos, InverterSelecao };

struct BulkCheckCase {
    const char* name;
    const char* defeito;  // SET clause that makes the refused order fail one save check
    QString mensagem;
    bool porValor;  // the list ordered by Valor Total, ascending: the oldest order first
    Botao botao;
};

class BulkSaveChecksTest : public OrdersFixture, public ::testing::WithParamInterface<BulkCheckCase> {
protected:
    // The orders in the list's order: newest first, or by rising total (the totals rise with
    // age of creation, so that order is the other way round).
    std::vector<std::int64_t> criaOrdens(bool porValor)
    {
        std::vector<std::int64_t> criadas;
        for (int i = 0; i < kOrdens; ++i)
            criadas.push_back(elegivel({.valorTotal = 1000.0 + 10.0 * i}).numero);
        if (!porValor)
            std::reverse(criadas.begin(), criadas.end());
        return criadas;
    }
    // With the triggers off, as the fixture writes its orders: the database keeps an approved
    // order as it is.
    void altera(std::int64_t numero, const QString& set)
    {
        fx.admin().withoutTriggers([&] {
            admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET %1 WHERE NUMERO_ORDEM_COMPRA = %2").arg(set).arg(numero));
        });
    }
};

// The orders the list had not read used to be ticked without any save check: a refused order
// and every one after it went to the sending.
TEST_P(BulkSaveChecksTest, StopAtTheFirstRefusedOrderNotReadYet)
{
    const BulkCheckCase& c = GetParam();
    const std::vector<std::int64_t> naLista = criaOrdens(c.porValor);
    const std::int64_t recusada = naLista[kPosicaoRecusada];
    // A non-workflow order that fails one check, and before it a workflow order without a
    // category, which the checks let through.
    altera(recusada, QStringLiteral("WORKFLOW = 0, ") + QString::fromLatin1(c.defeito));
    altera(naLista[kPosicaoRecusada - 1], QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA = NULL"));

    abre();
    lista().setFetchMode(Query::FetchMode::OnDemand, kLinhasPorLeitura);
    if (c.porValor)
        clicaTitulo(QStringLiteral("VALOR_TOTAL"));
    else
        browser->btnLocaliza->click();
    QApplication::processEvents();
    ASSERT_FALSE(lista().fetchedAll());
    ASSERT_EQ(linhaDe(recusada), -1) << "the refused order is to be one the list has not read";

    boxes.expect(MsgResult::Ok, c.mensagem);
    (c.botao == Botao::SelecionarTodos ? browser->b_SelecionarTodos : browser->b_InverterSelecao)->click();
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.shown()[0].text, c.mensagem);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
    EXPECT_EQ(browser->QuantidadeSelecionadas(), kPosicaoRecusada);

    lista().last();  // the rest read, as scrolling to the end does
    ASSERT_EQ(listados(), naLista);
    for (int i = 0; i < kOrdens; ++i)
        EXPECT_EQ(marcada(naLista[i]), i < kPosicaoRecusada) << "position " << i << ", order " << naLista[i];
}

INSTANTIATE_TEST_SUITE_P(
    Checks, BulkSaveChecksTest,
    ::testing::Values(
        BulkCheckCase{"NoCategory", "ID_CATEGORIA_COMPRA_DIRETA = NULL", orders::kMsgCategoriaObrigatoria, false,
                      Botao::SelecionarTodos},
        BulkCheckCase{"ExpectedBeforeEmission", "PREVISAO_ENTREGA = DATA_EMISSAO - 1", orders::kMsgPrevisaoAntesDaEmissao,
                      false, Botao::SelecionarTodos},
        BulkCheckCase{"DeliveryPlaceGone", "SEQUENCIAL_LOCAL_ENTREGA = 987654", orders::kMsgLocalEntregaNaoLocalizado,
                      false, Botao::InverterSelecao},
        BulkCheckCase{"NoCategoryInTheOrderOfAColumn", "ID_CATEGORIA_COMPRA_DIRETA = NULL",
                      orders::kMsgCategoriaObrigatoria, true, Botao::SelecionarTodos}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
