// The order editor's payment terms: choosing a condition, the installments a database block
// generates from it, changing one installment, and the save check against real installments.
#include "editor_fixture.h"

#include "platform/core/date_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_lookup_combo_box.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

// Opens stored orders in the editor, works its payment terms through handlers, clicks or keys, and
// compares the installments in the database afterwards. fx builds the condition and the order,
// altera runs a script on the open editor, and parcelas reads the rows back through the admin
// connection, which is not the editor's session and so sees only what was committed. Message boxes
// are answered from a queue: boxes.expect has to come before the action that raises the box, in
// the order the boxes appear. Two handlers work as a pair, cmbPrazoPagamentoEnter before the
// condition changes and cmbPrazoPagamentoCloseUp after it.
class InstallmentsTest : public EditorFixture {
protected:
    // The installments of an order as stored, in due-date order: "dd/mm/yyyy=value".
    QStringList parcelas(std::int64_t numero)
    {
        QStringList linhas;
        const erpdb::ResultSet rows = fx.admin().query(
            QStringLiteral("SELECT DATA_VENCIMENTO, VALOR_PARCELA FROM TAURA_MAT.PAGAMENTO_ORDEM "
                           "WHERE NUMERO_ORDEM_COMPRA = %1 ORDER BY DATA_VENCIMENTO, ID_PAGAMENTO_ORDEM")
                .arg(numero));
        // In this formatDateTime mask mm next to dd is the month; a Qt format string would read it
        // as minutes. Values come out with a decimal comma and no padding, so 33.33 gives "33,33"
        // and 30 gives "30".
        for (const auto& row : rows.rows)
            linhas << formatDateTime(QStringLiteral("dd/mm/yyyy"), row.at(0).toDateTime()) + QLatin1Char('=') + row.at(1).toString();
        return linhas;
    }
    // Looks the field up on each call, and is used only inside altera scripts, while an editor is
    // open.
    Field& condicao() { return campo("ID_CONDICAO_PAGAMENTO_COMPRA"); }
};

struct GeracaoCase {
    const char* name;
    std::vector<std::pair<int, double>> linhas;  // days and percentage of each condition row
    double valorUnitario;                       // one item of this value; 0: no item
    // In the format of parcelas; its size is also the number of rows the grid must show.
    QStringList esperado;
};

class GenerationTest : public InstallmentsTest, public ::testing::WithParamInterface<GeracaoCase> {};

TEST_P(GenerationTest, TheLastInstallmentTakesTheRemainder)
{
    const GeracaoCase& c = GetParam();
    const int cond = fx.paymentCondition(c.linhas);
    // With a value of 0 the list stays empty, so the order has no items and a total of 0; the
    // condition's rows must still give installments, of 0 each.
    std::vector<erpdb::testing::ItemRow> itens;
    if (c.valorUnitario > 0)
        itens.push_back({.valorUnitario = c.valorUnitario});
    // Expected delivery 25/03/2025, a Tuesday.
    const auto ordem = fx.order({.previsaoEntrega = TDateTime::fromParts(2025, 3, 25), .items = itens});
    altera(ordem.numero, [&](Editor& e) {
        condicao().setAsInteger(cond);
        // The order has no installments yet, so no question about regenerating them is expected
        // here.
        e.btnGeraParcelasClick(e.btnGeraParcelas);
        // The grid has to show the new rows at once, without the order being reopened.
        EXPECT_EQ(e.cxGridParcelas->dataRowCount(), static_cast<int>(c.esperado.size()));
    });
    EXPECT_EQ(parcelas(ordem.numero), c.esperado);
}

// The last row's own percentage does not decide its value. With 30/30/30 of 100 the first two take
// 60 and the last gets 100 - 60 = 40; a single row of 50 % is also the last one and gets the whole
// 100. Steps of 7 days from a Tuesday stay on Tuesdays, so no weekend shift mixes into these
// dates.
const GeracaoCase kGeracoes[] = {
    {"ThirdsOfAHundred", {{0, 33.33}, {7, 33.33}, {14, 33.34}}, 100,
     {"25/03/2025=33,33", "01/04/2025=33,33", "08/04/2025=33,34"}},
    {"ThirtyThirtyThirty", {{0, 30}, {7, 30}, {14, 30}}, 100, {"25/03/2025=30", "01/04/2025=30", "08/04/2025=40"}},
    {"OneRowOfHalf", {{7, 50}}, 100, {"01/04/2025=100"}},
    {"ZeroTotal", {{0, 50}, {7, 50}}, 0, {"25/03/2025=0", "01/04/2025=0"}},
};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GenerationTest, ::testing::ValuesIn(kGeracoes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallmentsTest, ADueDateOnASaturdayMovesToMondayAndOverAHoliday)
{
    const int cond = fx.paymentCondition({{4, 100}});
    // The date must be checked again after the weekend move: a single adjustment would stop at
    // 31/03, the holiday itself.
    fx.holiday(TDateTime::fromParts(2025, 3, 31));
    const auto ordem = fx.order({.previsaoEntrega = TDateTime::fromParts(2025, 3, 25), .items = {{.valorUnitario = 10}}});
    altera(ordem.numero, [&](Editor& e) {
        condicao().setAsInteger(cond);
        e.btnGeraParcelasClick(e.btnGeraParcelas);
    });
    // 25/03 + 4 days is Saturday 29/03; Monday 31/03 is a holiday.
    EXPECT_EQ(parcelas(ordem.numero), QStringList{QStringLiteral("01/04/2025=10")});
}

TEST_F(InstallmentsTest, AnAdvanceRowCountsFromTheEmissionDate)
{
    const int cond = fx.paymentCondition({{0, 100}});
    // The flag is set by SQL on every row of the condition. Without it, 0 days would count from
    // the expected delivery and give 10/04/2025.
    admin(QStringLiteral("UPDATE TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM SET GERAR_ADIANTAMENTO = 1 "
                         "WHERE ID_CONDICAO_PAGAMENTO_COMPRA = %1").arg(cond));
    // Emitted on Saturday 15/03/2025: the advance falls on Monday 17/03.
    const auto ordem = fx.order({.previsaoEntrega = TDateTime::fromParts(2025, 4, 10), .items = {{.valorUnitario = 10}}});
    altera(ordem.numero, [&](Editor& e) {
        condicao().setAsInteger(cond);
        e.btnGeraParcelasClick(e.btnGeraParcelas);
    });
    EXPECT_EQ(parcelas(ordem.numero), QStringList{QStringLiteral("17/03/2025=10")});
}

TEST_F(InstallmentsTest, MissingExpectedDeliveryRefusesAndDeletesNothing)
{
    const int cond = fx.paymentCondition({{0, 100}});
    // The stored installment is what makes the button ask first, and what shows afterwards whether
    // anything was deleted.
    const auto ordem = fx.order({.semPrevisao = true, .items = {{.valorUnitario = 10}},
                                 .installments = {{.valor = 10, .vencimento = TDateTime::fromParts(2025, 4, 1)}}});
    altera(ordem.numero, [&](Editor& e) {
        condicao().setAsInteger(cond);
        // The refusal comes only after the Yes, so the delivery date must be checked between the
        // answer and the deletion of the old rows; deleting first would leave the order without
        // installments.
        boxes.expect(MsgResult::Yes, QStringLiteral("Deseja regerar as Parcelas?"));
        boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! É necessário informar o Prazo de Entrega na aba Entrega "
                                                   "antes de Gerar as Parcelas Pagamento. Por favor verifique."));
        e.btnGeraParcelas->click();
    });
    EXPECT_EQ(parcelas(ordem.numero), QStringList{QStringLiteral("01/04/2025=10")});
}

TEST_F(InstallmentsTest, NoRestoresThePreviousConditionAndZeroWhenThereWasNone)
{
    const int antiga = fx.paymentCondition({{30, 100}});
    const int nova = fx.paymentCondition({{60, 100}});
    const auto com = fx.order({.condicaoPagamento = antiga});
    const auto sem = fx.order();
    altera(com.numero, [&](Editor& e) {
        // Entering the box records the condition to go back to, so it must run before the field
        // changes.
        e.cmbPrazoPagamentoEnter(e.cmbPrazoPagamento);
        condicao().setAsInteger(nova);
        boxes.expect(MsgResult::No, QStringLiteral("Esta mudança irá regerar as parcelas! Deseja prosseguir?"));
        e.cmbPrazoPagamentoCloseUp(e.cmbPrazoPagamento);
        EXPECT_EQ(condicao().asInteger(), antiga);
    });
    altera(sem.numero, [&](Editor& e) {
        e.cmbPrazoPagamentoEnter(e.cmbPrazoPagamento);
        condicao().setAsInteger(nova);
        boxes.expect(MsgResult::No, QStringLiteral("Esta mudança irá regerar as parcelas!"));
        e.cmbPrazoPagamentoCloseUp(e.cmbPrazoPagamento);
        // Answering No on an order without a condition leaves 0, not null. The null check is
        // needed because asInteger alone may not tell the two apart.
        EXPECT_FALSE(condicao().value().isNull());
        EXPECT_EQ(condicao().asInteger(), 0);
    });
    EXPECT_TRUE(parcelas(com.numero).isEmpty());
}

TEST_F(InstallmentsTest, TheSameConditionAgainAsksNothing)
{
    const int cond = fx.paymentCondition({{30, 100}});
    const auto ordem = fx.order({.condicaoPagamento = cond});
    altera(ordem.numero, [&](Editor& e) {
        e.cmbPrazoPagamentoEnter(e.cmbPrazoPagamento);
        e.cmbPrazoPagamentoCloseUp(e.cmbPrazoPagamento);
    });
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(InstallmentsTest, YesGeneratesAndAConditionsDiscountGivesInstallmentsOfTheNewTotal)
{
    // Regression: the installments were generated from the total before the condition's
    // discount, so the save check refused them until they were generated again.
    const int cond = fx.paymentCondition({{7, 50}, {14, 50}}, 10);
    // The total is 2 x 100 = 200, less the condition's 10 % = 180, so each half is 90. Halves of
    // the undiscounted total would be 100 each and add up to 200.
    const auto ordem = fx.order({.previsaoEntrega = TDateTime::fromParts(2025, 3, 25),
                                 .items = {{.quantidade = 2, .valorUnitario = 100}}});
    altera(ordem.numero, [&](Editor& e) {
        e.cmbPrazoPagamentoEnter(e.cmbPrazoPagamento);
        condicao().setAsInteger(cond);
        boxes.expect(MsgResult::Yes, QStringLiteral("Esta mudança irá regerar as parcelas!"));
        e.cmbPrazoPagamentoCloseUp(e.cmbPrazoPagamento);
        EXPECT_DOUBLE_EQ(campo("DESCONTO2").asFloat(), 10);
        EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), 180);
        EXPECT_DOUBLE_EQ(e.condicaoPagamentoCompraOld, cond);
        EXPECT_EQ(e.cxGridParcelas->footerText(e.cxGridParcelas->columnIndex(QStringLiteral("VALOR_PARCELA"))),
                  QStringLiteral("180,00"));
        // The window closes only if the save check accepts the installments, here 90 + 90 against
        // a total of 180.
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_EQ(parcelas(ordem.numero), (QStringList{QStringLiteral("01/04/2025=90"), QStringLiteral("08/04/2025=90")}));
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringLiteral("180"));
}

TEST_F(InstallmentsTest, AnInstallmentChangedByHandIsStoredWhenPosted)
{
    const auto ordem = fx.order({.items = {{.valorUnitario = 100}},
                                 .installments = {{.valor = 60, .vencimento = TDateTime::fromParts(2025, 4, 1)},
                                                  {.valor = 40, .vencimento = TDateTime::fromParts(2025, 5, 1)}}});
    altera(ordem.numero, [&](Editor& e) {
        e.btnAlteraParcelaClick(e.btnAlteraParcela);
        EXPECT_EQ(e.Q_CondicaoPagamento->state(), DataSetState::Edit);
        // Q_CondicaoPagamento holds the order's installments: posting it changes the stored row.
        // The new sum is 95 on an order of 100, so posting one row does not require the sum to
        // match the total.
        e.Q_CondicaoPagamento->fieldByName(QStringLiteral("VALOR_PARCELA")).setAsFloat(55);
        e.Q_CondicaoPagamento->post();
        // Editing is opened for one change only; the post locks the grid again.
        EXPECT_TRUE(e.cxGridParcelas->isReadOnly());
    });
    EXPECT_EQ(parcelas(ordem.numero), (QStringList{QStringLiteral("01/04/2025=55"), QStringLiteral("01/05/2025=40")}));
}

TEST_F(InstallmentsTest, AnOrderThatMayNotBeChangedGeneratesNothing)
{
    const int cond = fx.paymentCondition({{0, 100}});
    const auto ordem = fx.order({.situation = Situation::Aprovado, .condicaoPagamento = cond,
                                 .items = {{.valorUnitario = 10}}});
    altera(ordem.numero, [&](Editor& e) {
        EXPECT_FALSE(e.btnGeraParcelas->isEnabled());
        // A click on a disabled button does nothing in Qt, so the handler is called directly to
        // prove that it refuses by itself.
        e.btnGeraParcelasClick(e.btnGeraParcelas);
    });
    EXPECT_TRUE(parcelas(ordem.numero).isEmpty());
}

// A condition whose rows add up to more than 100 % used to generate a negative last installment
// that every later check accepted, the sum still matching the total.
TEST_F(InstallmentsTest, AConditionOverAHundredPercentGeneratesNothing)
{
    // The rows add up to 130 %. On a total of 100 the first two would take 120 and leave -20 for
    // the last.
    const int cond = fx.paymentCondition({{0, 60}, {30, 60}, {60, 10}});
    const auto ordem = fx.order({.items = {{.valorUnitario = 100}}, .installments = {{.valor = 100}}});
    const QStringList antes = parcelas(ordem.numero);
    altera(ordem.numero, [&](Editor& e) {
        condicao().setAsInteger(cond);
        boxes.expect(MsgResult::Yes, QStringLiteral("Deseja regerar as Parcelas?"));
        // Only part of the message is given here; the full text also names the payment condition,
        // as checked below.
        boxes.expect(MsgResult::Ok, QStringLiteral("somam 130,00%, mais do que 100%"));
        e.btnGeraParcelas->click();
        // Stops the script here if a box is missing, since the next lines read the second one by
        // index.
        ASSERT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(boxes.shown()[1].kind, MsgKind::Error);
        EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("Condição de Pagamento")));
    });
    EXPECT_EQ(parcelas(ordem.numero), antes);
}

// The same refusal for a condition picked in the box used to be swallowed with the condition
// left in the order: "Grava" then stored it beside the installments of the condition before.
TEST_F(InstallmentsTest, AConditionOverAHundredPercentPickedInTheBoxDoesNotStick)
{
    const int antiga = fx.paymentCondition({{30, 100}});
    const int recusada = fx.paymentCondition({{0, 60}, {30, 60}, {60, 10}});
    const auto ordem = fx.order({.condicaoPagamento = antiga,
                                 .items = {{.valorUnitario = 100}},
                                 .installments = {{.valor = 100, .vencimento = TDateTime::fromParts(2025, 4, 24)}}});
    const QStringList antes = parcelas(ordem.numero);
    altera(ordem.numero, [&](Editor& e) {
        // The box can take the focus only while its page is the current one, and here the focus
        // itself, not a direct call, has to run the enter handler.
        e.PageControl1->setCurrentWidget(e.tabCondicoesComerciais);
        DataLookupComboBox& caixa = *e.cmbPrazoPagamento;
        caixa.setFocus(Qt::TabFocusReason);
        const QString mostrada = caixa.currentText();
        ASSERT_EQ(mostrada, QStringLiteral("CONDIÇÃO %1").arg(antiga));
        // The Down key picks the next entry, so the refused condition must come right after the
        // old one; otherwise the key would test another choice.
        ASSERT_EQ(caixa.itemText(caixa.currentIndex() + 1), QStringLiteral("CONDIÇÃO %1").arg(recusada));
        boxes.expect(MsgResult::Yes, QStringLiteral("Esta mudança irá regerar as parcelas!"));
        boxes.expect(MsgResult::Ok, QStringLiteral("somam 130,00%, mais do que 100%"));
        QTest::keyClick(&caixa, Qt::Key_Down);
        // The field, the text shown and the remembered condition must all be back at the old one;
        // a leftover in the field would be stored by the save below.
        EXPECT_EQ(condicao().asInteger(), antiga);
        EXPECT_EQ(caixa.currentText(), mostrada);
        EXPECT_DOUBLE_EQ(e.condicaoPagamentoCompraOld, antiga);
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible());
    });
    // The two boxes are the question and the refusal, so the save itself raised no message.
    EXPECT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")), QString::number(antiga));
    EXPECT_EQ(parcelas(ordem.numero), antes);
}

}  // namespace
}  // namespace erp::test
