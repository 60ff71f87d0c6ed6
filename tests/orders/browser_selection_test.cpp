// The order browser's ticks: the tick check, bulk selection, the stored key lists and the send's
// refusals.
#include "orders_fixture.h"

#include "orders/model/order_rules.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

// Both overloads of lista stay callable here: the one declared below takes a key and reads stored
// values, while the using-declaration at the end brings back the fixture's own, which gives the
// data set and would otherwise be hidden by the name.
class SelectionTest : public OrdersFixture {
protected:
    // A key list of TAURA.CLAUSULA_IN as the module's session sees it, sorted.
    QStringList lista(int chave)
    {
        QStringList values = column(QStringLiteral("SELECT NUMERO FROM TAURA.CLAUSULA_IN WHERE CHAVE = %1").arg(chave));
        // The sort is by text, so expected lists have to be in that order too: "10" comes before
        // "9".
        values.sort();
        return values;
    }
    using OrdersFixture::lista;
};

TEST_F(SelectionTest, AnApprovedOrderWithDateAndItemCanBeTicked)
{
    const auto ordem = elegivel();
    abre();
    clicaMarca(ordem.numero, true);
    EXPECT_TRUE(marcada(ordem.numero));
    EXPECT_EQ(OrdersFixture::lista().state(), DataSetState::Browse);  // posted at once
    EXPECT_EQ(browser->QuantidadeSelecionadas(), 1);
    // Unticking is always accepted.
    clicaMarca(ordem.numero, false);
    EXPECT_FALSE(marcada(ordem.numero));
}

// One order that cannot be ticked: its situation, whether its expected delivery is missing,
// whether it gets an item, and the whole text of the message the click must show.
struct RecusaCase {
    const char* name;
    erpdb::testing::Situation situation;
    bool semPrevisao;
    bool comItens;
    QString expected;
};

class TickRefusalTest : public SelectionTest, public ::testing::WithParamInterface<RecusaCase> {};

TEST_P(TickRefusalTest, ShowsTheLastFailingTestAndStaysUnticked)
{
    const RecusaCase& c = GetParam();
    erpdb::testing::OrderRow row{.situation = c.situation, .semPrevisao = c.semPrevisao};
    // Without this the order keeps an empty item list, which is itself a reason to refuse the
    // tick.
    if (c.comItens)
        row.items = {{.quantidade = 1}};
    const auto ordem = fx.order(row);
    abre();
    // Queued before the click, because the box appears and is answered while the click is still
    // running.
    boxes.expect(MsgResult::Ok, c.expected);
    clicaMarca(ordem.numero, true);
    EXPECT_FALSE(marcada(ordem.numero));
    ASSERT_EQ(boxes.shown().size(), 1u);
    // expect() is given mere fragments in other tests, so the whole text is compared here.
    EXPECT_EQ(boxes.shown()[0].text, c.expected);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
}

// The second row fails twice, on its situation and on its lack of items, and expects the items
// message: the later test's message wins. The other rows each fail one test; the last has an item
// and an approved situation, so the missing date alone refuses it.
const RecusaCase kRecusas[] = {
    {"ApprovedWithoutItems", erpdb::testing::Situation::Aprovado, false, false, orders::kMsgItensObrigatorios},
    {"RejectedWithoutItemsShowsTheItemsMessage", erpdb::testing::Situation::Reprovado, false, false, orders::kMsgItensObrigatorios},
    {"RejectedWithItems", erpdb::testing::Situation::Reprovado, false, true, orders::kMsgSituacaoNaoPermitida.arg(QStringLiteral("Reprovado"))},
    {"PendingWithItems", erpdb::testing::Situation::Pendente, false, true, orders::kMsgSituacaoNaoPermitida.arg(QStringLiteral("Pendente"))},
    {"SentForApprovalWithItems", erpdb::testing::Situation::LiberadoAprovacao, false, true,
     orders::kMsgSituacaoNaoPermitida.arg(QStringLiteral("Liberado Aprovação"))},
    {"ApprovedWithoutDate", erpdb::testing::Situation::Aprovado, true, true, orders::kMsgPrevisaoObrigatoria},
};

// GoogleTest builds the test names from this suffix, so each name has to be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Situations, TickRefusalTest, ::testing::ValuesIn(kRecusas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, SelectAllTicksOnlyTheEligibleRows)
{
    const auto aprovada = elegivel();
    const auto aguardando = elegivel({.situation = Situation::AguardandoRecebimento});
    // The empty braces give the order one item with default values, so it is left out for its
    // situation and not for a lack of items.
    const auto pendente = fx.order({.items = {{}}});
    const auto liberada = fx.order({.situation = Situation::LiberadoAprovacao, .items = {{}}});
    const auto reprovada = fx.order({.situation = Situation::Reprovado, .items = {{}}});
    const auto semItens = fx.order({.situation = Situation::Aprovado});
    const auto semData = fx.order({.situation = Situation::Aprovado, .semPrevisao = true, .items = {{}}});
    abre();
    // Starts from a row that cannot be ticked, so that the return to it is checked apart from the
    // ticking.
    foca(pendente.numero);
    browser->b_SelecionarTodos->click();

    EXPECT_TRUE(marcada(aprovada.numero));
    EXPECT_TRUE(marcada(aguardando.numero));
    for (const auto& o : {pendente, liberada, reprovada, semItens, semData})
        EXPECT_FALSE(marcada(o.numero)) << o.numero;
    // The bulk selection passes over ineligible rows silently, where a click on one of them shows
    // a message.
    EXPECT_TRUE(boxes.shown().empty());
    // Back on the row it was on.
    EXPECT_EQ(OrdersFixture::lista().fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger(), pendente.numero);
}

TEST_F(SelectionTest, DeselectAllUnticksOnlyEligibleRows)
{
    const auto a = elegivel();
    const auto b = elegivel();
    abre();
    // Both ticks are set while the orders are still eligible; b would be refused once its item is
    // gone.
    clicaMarca(a.numero, true);
    clicaMarca(b.numero, true);
    // The order lost its items meanwhile: its tick stays, as the eligibility test applies to
    // unticking too. (The database keeps an approved order's items: they go with its triggers
    // off, as a bulk load would take them.)
    fx.admin().withoutTriggers(
        [&] { admin(QStringLiteral("DELETE FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %1").arg(b.numero)); });
    // The list was opened before the item went, so b keeping its tick means the test sees the
    // items as they are at this click.
    browser->b_DesmarcarTodos->click();
    EXPECT_FALSE(marcada(a.numero));
    EXPECT_TRUE(marcada(b.numero));
}

// Two clicks from an unticked list: the first finds no eligible row ticked and ticks a and b, the
// second finds both ticked and unticks them. The pending order must not count as an unticked row,
// or the second click would not take the selection for complete.
TEST_F(SelectionTest, InvertUnticksWhenEveryEligibleRowIsTickedAndTicksWhenNone)
{
    const auto a = elegivel();
    const auto b = elegivel();
    const auto pendente = fx.order({.items = {{}}});
    abre();
    browser->b_InverterSelecao->click();
    EXPECT_TRUE(marcada(a.numero));
    EXPECT_TRUE(marcada(b.numero));
    EXPECT_FALSE(marcada(pendente.numero));
    browser->b_InverterSelecao->click();
    EXPECT_FALSE(marcada(a.numero));
    EXPECT_FALSE(marcada(b.numero));
    EXPECT_EQ(browser->QuantidadeSelecionadas(), 0);
}

TEST_F(SelectionTest, AFailingSaveCheckStopsTheBulkSelectionAtThatRowOnce)
{
    // Listed newest first: the bad row comes after the good one.
    const auto bom = elegivel();
    const auto ruim = elegivel();
    // Made last, so listed first: the selection meets depois, then ruim, then bom.
    const auto depois = elegivel();
    // A row that is no workflow order and has lost its category fails its save check. (An
    // approved order stays as it is: the stored row is made with the triggers off.)
    fx.admin().withoutTriggers([&] {
        // The row stays among those the selection tries to tick, so it is the save check that
        // stops it and not the eligibility test.
        admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = 'S', WORKFLOW = 0, ID_CATEGORIA_COMPRA_DIRETA = NULL "
                             "WHERE NUMERO_ORDEM_COMPRA = %1").arg(ruim.numero));
    });
    abre();
    boxes.expect(MsgResult::Ok, QStringLiteral("Categoria da Compra Direta"));
    browser->b_SelecionarTodos->click();
    EXPECT_EQ(boxes.shown().size(), 1u);
    // Each tick is saved on its own, so a later failure does not take it back.
    EXPECT_TRUE(marcada(depois.numero));  // the newest, before the failing row
    EXPECT_FALSE(marcada(ruim.numero));
    EXPECT_FALSE(marcada(bom.numero));  // never reached
    // The failed edit is given up, not left open on the row.
    EXPECT_EQ(OrdersFixture::lista().state(), DataSetState::Browse);
}

TEST_F(SelectionTest, SendStoresNumbersAndYearsOfTheTickedOrdersInListsTwentyAndTwentyOne)
{
    // Number and year differ between the two ticked orders, so a value in the wrong list or a
    // wrongly joined pair shows. The third order shares the year 2025 but must add nothing: no 12
    // in list 20 and no second 2025 in list 21.
    const auto de2024 = elegivel({.ano = 2024, .numero = 10, .emissao = hoje().addDays(-5)});
    const auto de2025 = elegivel({.ano = 2025, .numero = 11});
    const auto naoMarcada = elegivel({.ano = 2025, .numero = 12});
    abre();
    clicaMarca(de2024.numero, true);
    clicaMarca(de2025.numero, true);
    foca(naoMarcada.numero);  // the focused row passes the send's checks
    // The send window is closed as soon as it opens; the lists are read afterwards, so they have
    // to outlast it.
    modals.on(QStringLiteral("TF_OrdemCompraDiretaEnviar"), [](QDialog& enviar) { enviar.close(); });
    browser->btnEnviarOrdemCompra->click();

    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(lista(20), (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(lista(21), (QStringList{QStringLiteral("2024"), QStringLiteral("2025")}));
    // List 22 keeps text in CARACTER, while lista() reads NUMERO, hence the separate query. The
    // pair ties each number to its year, which two separately sorted lists cannot show.
    QStringList pares = column(QStringLiteral("SELECT CARACTER FROM TAURA.CLAUSULA_IN WHERE CHAVE = 22"));
    pares.sort();
    EXPECT_EQ(pares, (QStringList{QStringLiteral("2024/10"), QStringLiteral("2025/11")}));
}

TEST_F(SelectionTest, SendWithNothingTickedIsRefused)
{
    // An order that could be ticked is listed, so the refusal comes from the missing tick and not
    // from an empty list.
    elegivel();
    abre();
    boxes.expect(MsgResult::Ok, orders::kMsgSelecaoObrigatoria);
    browser->btnEnviarOrdemCompra->click();
    EXPECT_TRUE(lista(20).isEmpty());
}

TEST_F(SelectionTest, SendIsRefusedForAFocusedOrderWithoutItemsEvenIfNotTicked)
{
    const auto marcadaOk = elegivel();
    const auto semItens = fx.order({.situation = Situation::Aprovado});
    abre();
    clicaMarca(marcadaOk.numero, true);
    foca(semItens.numero);
    boxes.expect(MsgResult::Ok, orders::kMsgItensObrigatorios);
    browser->btnEnviarOrdemCompra->click();
    // The checks run before the lists are written, so a refusal leaves nothing stored.
    EXPECT_TRUE(lista(20).isEmpty());
}

TEST_F(SelectionTest, SendIsRefusedForAFocusedOrderWithoutExpectedDelivery)
{
    const auto marcadaOk = elegivel();
    // It has an item, so the date is the one thing missing.
    const auto semData = fx.order({.situation = Situation::Aprovado, .semPrevisao = true, .items = {{}}});
    abre();
    clicaMarca(marcadaOk.numero, true);
    foca(semData.numero);
    boxes.expect(MsgResult::Ok, orders::kMsgPrevisaoObrigatoria);
    browser->btnEnviarOrdemCompra->click();
    EXPECT_TRUE(lista(20).isEmpty());
}

}  // namespace
}  // namespace erp::test
