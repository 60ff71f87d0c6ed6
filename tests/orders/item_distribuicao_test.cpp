// The item's cost distribution: rows typed in the entry dialog against what remains, rows
// generated from a distribution table (to the cent), the completeness check that keeps the item
// window open and writes nothing, and the approval-limit refusals.
#include "distribuicao_fixture.h"

#include "platform/data/field.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

using ItemDistribuicaoTest = DistribuicaoFixture;

// The item total is 100.00 in all these cases. The field alterada counts from zero, and esperado
// is the item's complete row list after the dialog closes, so a refused case repeats gravadas
// there.
struct ValorCase {
    const char* name;
    std::vector<double> gravadas;  // stored rows of the item of 100.00
    int alterada;                  // the stored row changed, -1 for a new row
    const char* digitado;
    const char* recusa;  // empty: accepted
    std::vector<double> esperado;
};

// The parameter comes in through WithParamInterface because the fixture already brings
// googletest's Test base; TestWithParam would add a second one.
class AmountTest : public DistribuicaoFixture, public ::testing::WithParamInterface<ValorCase> {};

TEST_P(AmountTest, RowIsStoredOrRefusedAgainstWhatRemains)
{
    const ValorCase& c = GetParam();
    const auto ciclo = fx.order({.items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("A")}}});
    const std::int64_t item = ciclo.items[0];
    // The stored rows go in before the window opens on the item, so the section starts with them
    // already counted as distributed.
    for (double v : c.gravadas)
        linha(item, v);
    janela = std::make_unique<ItemEditorStandIn>(connection());
    janela->edita(item);
    secao().ConfiguraEdicao(true);
    secao().AjustaTipoAplicacao(true);
    janela->show();

    const QString recusa = QString::fromUtf8(c.recusa);
    // The handler is registered before the button is clicked: the dialog is modal, so the click
    // that opens it returns after the handler has typed, saved and closed it.
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalheItemDistribuicao"), [&](QDialog& w) {
        QApplication::setActiveWindow(&w);
        digita(*dialogo(w).dbValor, QString::fromUtf8(c.digitado));
        // The expected box is announced before "Grava" because the refusal appears during that
        // click.
        if (!recusa.isEmpty())
            boxes.expect(MsgResult::Ok, recusa);
        dialogo(w).B_Grava->click();
        EXPECT_EQ(w.isVisible(), !recusa.isEmpty()) << "a refused row keeps the dialog open";
        // A refused row leaves the dialog open, so the handler has to leave through "Sair" for the
        // modal call to return. The checks after it then also cover what abandoning a refused row
        // leaves behind.
        if (w.isVisible())
            dialogo(w).B_Sair->click();
    });
    if (c.alterada >= 0) {
        // Record numbers start at 1 and alterada at 0, so case value 0 selects record 1.
        secao().Q_Distrib->setRecNo(c.alterada + 1);
        secao().B_Altera->click();
    } else {
        secao().B_Adiciona->click();
    }

    // The whole list is compared, not just the typed amount, so a refused change that had still
    // altered the stored 70 would show up here.
    EXPECT_EQ(valores(item), c.esperado);
    if (!recusa.isEmpty()) {
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(boxes.shown()[0].text, recusa);
    }
    // An abandoned insert or edit must not stay pending in the dataset. With 70 stored and 30,01
    // refused, a leftover new row would make the count 2 instead of 1.
    EXPECT_EQ(secao().Q_Distrib->state(), DataSetState::Browse);
    EXPECT_EQ(secao().Q_Distrib->recordCount(), int(c.esperado.size()));
    // The item was stored before its shares, and is being edited again.
    EXPECT_EQ(janela->gravacoes, 1);
    EXPECT_EQ(janela->item.state(), DataSetState::Edit);
}

const ValorCase kValores[] = {
    {"RemainderAccepted", {70}, -1, "30", "", {70, 30}},
    {"OneCentOverRefused", {70}, -1, "30,01", "Valor a ser distribuído foi ultrapassado !", {70}},
    // The stored 70 still counts as distributed: its old value is subtracted.
    {"StoredRowRaisedToTheTotal", {70}, 0, "100", "", {100}},
    {"StoredRowRaisedOneCentOverRefused", {70}, 0, "100,01", "Valor a ser distribuído foi ultrapassado !", {70}},
    {"ZeroRefused", {}, -1, "0", "O Valor deve ser maior do que 0 (zero).", {}},
    {"NothingTypedRefused", {}, -1, "", "O Valor deve ser maior do que 0 (zero).", {}},
    // The value is checked as the column stores it, to the cent: 0,004 used to pass as greater
    // than zero and store 0,00, and 0,125 to pass against 0,12 left and store 0,13.
    {"LessThanHalfACentRefused", {}, -1, "0,004", "O Valor deve ser maior do que 0 (zero).", {}},
    {"HalfACentOverWhatRemainsRefused", {99.88}, -1, "0,125", "Valor a ser distribuído foi ultrapassado !", {99.88}},
    {"HalfACentRoundsUpToWhatRemains", {99.87}, -1, "0,125", "", {99.87, 0.13}},
    {"FractionOfACentStoredRounded", {}, -1, "99,994", "", {99.99}},
};

// googletest builds the test names from these case names, so a new row needs a name that is unique
// in the table and made of ASCII letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, AmountTest, ::testing::ValuesIn(kValores),
                         [](const auto& info) { return std::string(info.param.name); });

// "Novo" stores the current row and goes straight on to another insert in the same dialog, whereas
// "Grava" stores and closes. The second amount is therefore checked against the totals the first
// one left.
TEST_F(ItemDistribuicaoTest, NewInTheDialogStoresAndShowsTheNewTotals)
{
    const std::int64_t item = abreItem(100);
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalheItemDistribuicao"), [&](QDialog& w) {
        QApplication::setActiveWindow(&w);
        Dialogo& d = dialogo(w);
        EXPECT_EQ(d.dbLbl_ADistribuir->text(), QStringLiteral("100,00"));
        digita(*d.dbValor, QStringLiteral("40"));
        d.B_Novo->click();
        // Both labels must follow the stored row at once: 40 of 100 is distributed and 60 remain,
        // exactly the amount typed next.
        EXPECT_EQ(d.dbLbl_Distribuido->text(), QStringLiteral("40,00"));
        EXPECT_EQ(d.dbLbl_ADistribuir->text(), QStringLiteral("60,00"));
        EXPECT_EQ(secao().Q_Distrib->state(), DataSetState::Insert);
        digita(*d.dbValor, QStringLiteral("60"));
        d.B_Grava->click();
    });
    secao().B_Adiciona->click();
    EXPECT_EQ(valores(item), (std::vector<double>{40, 60}));
    // 40 + 60 equals the item total, so the check passes without a message.
    EXPECT_TRUE(secao().ValidaDistribuicao());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ItemDistribuicaoTest, DeleteAsksAndRemovesTheRow)
{
    const auto ciclo = fx.order({.items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("A")}}});
    linha(ciclo.items[0], 60);
    linha(ciclo.items[0], 40);
    janela = std::make_unique<ItemEditorStandIn>(connection());
    janela->edita(ciclo.items[0]);
    secao().ConfiguraEdicao(true);
    secao().AjustaTipoAplicacao(true);
    // The second record is made current so that the result tells which row went: deleting the
    // first instead would leave 40, not 60.
    secao().Q_Distrib->setRecNo(2);
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja excluir registro?"));
    secao().B_Exclui->click();
    EXPECT_EQ(valores(ciclo.items[0]), (std::vector<double>{60}));
}

// The percentages are listed in the order of the table's shares, and esperado gives the resulting
// rows in that same order. The order matters because the last share is calculated differently from
// the others.
struct GeracaoCase {
    const char* name;
    double total;
    std::vector<double> percentuais;
    std::vector<double> esperado;
};

class DistributionTableTest : public DistribuicaoFixture, public ::testing::WithParamInterface<GeracaoCase> {};

// The table's shares are rounded to the cent, halves away from zero, and the last share takes
// whatever remains, so the rows always add up to the item total exactly.
TEST_P(DistributionTableTest, RowsFromATableAddUpToTheItemTotalToTheCent)
{
    const GeracaoCase& c = GetParam();
    std::vector<std::tuple<std::int64_t, int, double>> partes;
    for (std::size_t i = 0; i < c.percentuais.size(); ++i) {
        // Each share gets an account of its own, numbered upwards from 3101001 and created before
        // the table that refers to it.
        fx.account(3101001 + std::int64_t(i));
        partes.emplace_back(3101001 + std::int64_t(i), 0, c.percentuais[i]);
    }
    const int tabela = fx.distributionTable(partes);
    const std::int64_t item = abreItem(c.total);
    linha(item, 1);  // an earlier distribution is replaced
    // Qt gives keyboard focus to widgets of the active window, and the table lookup runs when the
    // code field is left, so the window is activated first.
    QApplication::setActiveWindow(janela.get());

    digita(*secao().edtTabelaDistribuicao, QString::number(tabela));
    sai(*secao().edtTabelaDistribuicao);
    EXPECT_EQ(secao().txtTabelaDistribuicao->text(), QStringLiteral("TABELA %1").arg(tabela));
    // The question names the table by its description, so the lookup above must have filled that
    // in before "Gerar" is clicked.
    boxes.expect(MsgResult::Yes,
                 QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela TABELA %1?").arg(tabela));
    secao().btnGerarDistribuicao->click();

    EXPECT_EQ(valores(item), c.esperado);
    // The sum is compared in whole cents, which keeps binary noise out: a total of 100.01 must
    // give 10001.
    EXPECT_EQ(centavos(item), std::llround(c.total * 100));
    EXPECT_EQ(secao().Q_Distrib->recordCount(), int(c.esperado.size()));  // the rows were read again
    EXPECT_TRUE(secao().ValidaDistribuicao());
    EXPECT_EQ(boxes.shown().size(), 1u);  // the question only: the sum matches
}

// For 100 in thirds, 33.3333 rounds to 33.33 twice and the last row takes 100 - 66.66 = 33.34.
// Half of 100.01 is 50.005, which rounds up to 50.01 and leaves 50.00. One cent in sevenths rounds
// to zero six times, and the last row gets the cent; the zero rows are still stored, although the
// entry dialog refuses a typed zero.
const GeracaoCase kGeracoes[] = {
    {"HundredInThirds", 100, {33.3333, 33.3333, 33.3333}, {33.33, 33.33, 33.34}},
    {"HundredInThirdsOfTwoDecimals", 100, {33.33, 33.33, 33.34}, {33.33, 33.33, 33.34}},
    // Shares that add up to less than 100%: the last one still takes the remainder.
    {"SharesShortOfAHundredPercent", 100, {33.33, 33.33, 33.33}, {33.33, 33.33, 33.34}},
    {"TenCentsInThirds", 0.10, {33.3333, 33.3333, 33.3333}, {0.03, 0.03, 0.04}},
    {"OddCentInHalves", 100.01, {50, 50}, {50.01, 50.00}},
    {"OneCentInSevenths", 0.01, {14.2857, 14.2857, 14.2857, 14.2857, 14.2857, 14.2857, 14.2858},
     {0, 0, 0, 0, 0, 0, 0.01}},
};

INSTANTIATE_TEST_SUITE_P(Tables, DistributionTableTest, ::testing::ValuesIn(kGeracoes),
                         [](const auto& info) { return std::string(info.param.name); });

struct TabelaInvalidaCase {
    const char* name;
    const char* texto;
};

class UnknownTableTest : public DistribuicaoFixture, public ::testing::WithParamInterface<TabelaInvalidaCase> {};

TEST_P(UnknownTableTest, LeavesAnEmptyDescriptionAndGeneratesNothing)
{
    const int tabela = fx.distributionTable({});
    const std::int64_t item = abreItem(100);
    QApplication::setActiveWindow(janela.get());
    // A description from a valid table is put in first, so that the empty text expected below
    // proves the failed lookup cleared it.
    secao().txtTabelaDistribuicao->setText(QStringLiteral("TABELA %1").arg(tabela));
    boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! Tabela Distribuição não localizada. Por favor verifique."));
    digita(*secao().edtTabelaDistribuicao, QString::fromUtf8(GetParam().texto));
    sai(*secao().edtTabelaDistribuicao);
    EXPECT_TRUE(secao().txtTabelaDistribuicao->text().isEmpty());
    EXPECT_FALSE(secao().edtTabelaDistribuicao->hasFocus());  // the focus moves on
    EXPECT_TRUE(valores(item).empty());
}

// One code cannot be read as a number and the other is well formed but absent; both must end in
// the same message. The second case relies on the fixture not numbering its table 9999.
const TabelaInvalidaCase kTabelasInvalidas[] = {{"NotANumber", "abc"}, {"NotFound", "9999"}};

INSTANTIATE_TEST_SUITE_P(Codes, UnknownTableTest, ::testing::ValuesIn(kTabelasInvalidas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemDistribuicaoTest, TableLookupWithF3FillsCodeAndDescription)
{
    const int tabela = fx.distributionTable({});
    abreItem(100);
    QApplication::setActiveWindow(janela.get());
    // The cast is unchecked and relies on the name given here matching the dialog's class. Nothing
    // is picked before "OK", so the search's current row must be the table made above.
    modals.on(QStringLiteral("TF_PesquisaGlobalXE"), [](QDialog& w) {
        static_cast<TF_PesquisaGlobalXE&>(w).B_OK->click();
    });
    secao().edtTabelaDistribuicao->setFocus();
    QTest::keyClick(secao().edtTabelaDistribuicao, Qt::Key_F3);
    EXPECT_EQ(secao().edtTabelaDistribuicao->text(), QString::number(tabela));
    EXPECT_EQ(secao().txtTabelaDistribuicao->text(), QStringLiteral("TABELA %1").arg(tabela));
    // The pick used to clear itself on leaving the field (the description stayed, and "Gerar" then
    // did nothing).
    sai(*secao().edtTabelaDistribuicao);
    EXPECT_EQ(secao().edtTabelaDistribuicao->text(), QString::number(tabela));
    EXPECT_EQ(secao().txtTabelaDistribuicao->text(), QStringLiteral("TABELA %1").arg(tabela));
}

// The rows add up to 99.99 against 100.00, a single cent short. The test then removes the reasons
// for refusing one at a time, putting each back before the next, so that every pass has one cause.
TEST_F(ItemDistribuicaoTest, UnbalancedItemCannotBeLeftUntilTheSumMatches)
{
    const auto ciclo = fx.order({.items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("A")}}});
    const std::int64_t item = ciclo.items[0];
    linha(item, 70);
    linha(item, 29.99);
    janela = std::make_unique<ItemEditorStandIn>(connection());
    janela->edita(item);
    secao().AjustaTipoAplicacao(true);

    const QString divergente =
        QStringLiteral("Valor da distribuição divergente!\nValor do Item: 100,00 , Valor distribuido: 99,99");
    boxes.expect(MsgResult::Ok, divergente);
    EXPECT_FALSE(secao().ValidaDistribuicao());
    // Closing runs the same check again and shows its own message, so a second answer has to be
    // scripted.
    boxes.expect(MsgResult::Ok, divergente);
    EXPECT_FALSE(secao().podeFechar());
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, divergente);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);

    // The total in the window counts, saved or not.
    janela->item.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsFloat(99.99);
    EXPECT_TRUE(secao().ValidaDistribuicao());
    // Back to 100 the item is one cent off again; without this the two closing checks below would
    // pass simply because the sums match.
    janela->item.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsFloat(100);

    // An order that may not change is never held up.
    janela->permite = false;
    EXPECT_TRUE(secao().podeFechar());
    // Changes are allowed again, so the flag set next is the only thing that can let the
    // unbalanced item close.
    janela->permite = true;

    secao().vNaoValidarDistribuicao = true;
    EXPECT_TRUE(secao().podeFechar());
    // Still the two boxes from the refusals: none of the later passes showed a message.
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(valores(item), (std::vector<double>{70, 29.99}));
}

struct EstoqueCase {
    const char* name;
    bool permite;
};

class StockItemTest : public DistribuicaoFixture, public ::testing::WithParamInterface<EstoqueCase> {};

// Leaving an item switched to stock deleted its rows and committed, even for an order that may
// not change; the rows now go with the item's save, in its transaction, and only with it.
TEST_P(StockItemTest, AnItemSwitchedToStockIsLeftWithoutWriting)
{
    // The second item is there to show that switching the first one leaves its neighbour's rows
    // alone too.
    const auto ciclo = fx.order({.items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("A")},
                                           {.quantidade = 1, .valorUnitario = 50, .tipoAplicacao = QStringLiteral("A")}}});
    linha(ciclo.items[0], 60);
    linha(ciclo.items[0], 40);
    linha(ciclo.items[1], 50);
    janela = std::make_unique<ItemEditorStandIn>(connection());
    janela->edita(ciclo.items[0]);
    secao().AjustaTipoAplicacao(true);
    // The section must exist before the switch, or the null expected afterwards would prove
    // nothing.
    ASSERT_NE(secao().F_Distribuicao(), nullptr);

    janela->direta = false;
    janela->permite = GetParam().permite;
    secao().AjustaTipoAplicacao(false);
    // Switching away from direct application drops the distribution form, so code that uses this
    // pointer has to allow for null.
    EXPECT_EQ(secao().F_Distribuicao(), nullptr);
    EXPECT_TRUE(secao().gbDistribuicao->isHidden());
    EXPECT_TRUE(secao().podeFechar());
    // No transaction may be left open either, since a pending delete would otherwise wait for the
    // next commit.
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(valores(ciclo.items[0]), (std::vector<double>{60, 40}));
    EXPECT_EQ(valores(ciclo.items[1]), (std::vector<double>{50}));
    EXPECT_TRUE(boxes.shown().empty());
}

const EstoqueCase kEstoque[] = {{"EditableOrder", true}, {"OrderThatMayNotChange", false}};

INSTANTIATE_TEST_SUITE_P(Orders, StockItemTest, ::testing::ValuesIn(kEstoque),
                         [](const auto& info) { return std::string(info.param.name); });

// The code field turns read-only instead of disabled, while the buttons are disabled. The second
// call checks that the same method also undoes this.
TEST_F(ItemDistribuicaoTest, ReadOnlyOrderDisablesTheSectionsInputs)
{
    abreItem(100);
    secao().ConfiguraEdicao(false);
    EXPECT_TRUE(secao().edtTabelaDistribuicao->isReadOnly());
    for (QToolButton* b : {secao().btnTabelaDistribuicao, secao().btnGerarDistribuicao, secao().B_Adiciona,
                           secao().B_Altera, secao().B_Exclui})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    secao().ConfiguraEdicao(true);
    EXPECT_FALSE(secao().edtTabelaDistribuicao->isReadOnly());
    EXPECT_TRUE(secao().B_Adiciona->isEnabled());
}

}  // namespace
}  // namespace erp::test
