// The order editor's items: adding, changing and deleting them through the item editor, the
// order totals that follow, and the checks an item passes before it is saved.
#include "editor_fixture.h"

#include "orders/details/item_distribuicao.h"
#include "orders/details/ordem_compra_direta_detalhe_item.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/data_radio_group.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

namespace erp::test {
namespace {

using Item = TF_OrdemCompraDiretaDetalheItem;

// Shared ground for the suites below. Its helpers drive the real windows and then read either the
// open dataset (item) or the database (itemGravado), so a test can tell a value that is merely
// shown from one that is stored.
class ItemsTest : public EditorFixture {
protected:
    // A category whose items go to stock.
    int estoque() { return fx.category({.aplicacao = QStringLiteral("E")}); }

    // Adds an item through the item editor as the buyer does; extra runs before the save. A
    // refused save leaves the window open: it is then closed, discarding the item.
    void adiciona(Editor& e, int material, const QString& quantidade, const QString& valor,
                  const std::function<void(Item&)>& extra = {})
    {
        // The handler must be registered before B_Adiciona is clicked, because the click opens the
        // item editor and the handler fills it in while it is open. The captures by reference hold
        // for the same reason: they are used before adiciona returns.
        modals.on(kEditorItem, [&](QDialog& w) {
            // Qt gives keyboard focus only to widgets of the active window, so the item editor is
            // made active before anything is typed into it.
            QApplication::setActiveWindow(&w);
            // The cast is unchecked: kEditorItem has to name a window that really is an Item.
            auto& i = static_cast<Item&>(w);
            digita(*i.edtMaterial, QString::number(material));
            digita(*i.edtQuantidade, quantidade);
            digita(*i.edtValorUnitario, valor);
            // Runs after the three basic fields are typed, so extra can rely on them or overwrite
            // them, and before B_Grava, so what it sets is part of the same save.
            if (extra)
                extra(i);
            i.B_Grava->click();
            // A window still visible after B_Grava means the save was refused. The answer No has
            // to be queued before close(), which raises the question, and it discards what was
            // typed.
            if (w.isVisible()) {
                boxes.expect(MsgResult::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                w.close();
            }
        });
        e.B_Adiciona->click();
    }

    // Looks at the current row of the editor's item dataset, so which item it reads or writes
    // depends on where the cursor stands.
    Field& item(Editor& e, const char* nome) { return e.Q_ItemCompra->fieldByName(QString::fromLatin1(nome)); }
    // Gives one text per stored item, in the order of their ids, and an empty list when the order
    // has none. Comparing with a one-element list therefore checks the value and the number of
    // items at once.
    QStringList itemGravado(std::int64_t numero, const QString& coluna)
    {
        return committed(QStringLiteral("SELECT %1 FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %2 "
                                        "ORDER BY ID_ITEM_COMPRA")
                             .arg(coluna)
                             .arg(numero));
    }
};

// Every step is checked while the order editor is still open, so the stored values can only come
// from the item actions and not from a save of the order itself.
TEST_F(ItemsTest, AddChangeAndDeleteReachTheItemsAndTheOrderTotal)
{
    const int categoria = estoque();
    const int material = fx.material({.nome = QStringLiteral("PARAFUSO")});
    const auto ordem = fx.order({.categoria = categoria});
    altera(ordem.numero, [&](Editor& e) {
        // Numbers are typed with a decimal comma: 3 x 10,5 gives the 31,5 expected in the item, in
        // the open order and in the total label.
        adiciona(e, material, QStringLiteral("3"), QStringLiteral("10,5"));
        EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("QUANTIDADE")), QStringList{QStringLiteral("3")});
        EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("QUANTIDADE_GERADA")), QStringList{QStringLiteral("3")});
        EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringList{QStringLiteral("31,5")});
        // The E is not typed anywhere in the item editor; it matches the application of the
        // category that estoque() made for this order.
        EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("TIPO_APLICACAO")), QStringList{QStringLiteral("E")});
        EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), 31.5);
        // The label always has its two decimals here, 31,50, while the database text of the same
        // value is 31,5.
        EXPECT_EQ(e.txtTotalGeral->text(), QStringLiteral("31,50"));
        EXPECT_EQ(e.cxGridItem->dataRowCount(), 1);
        EXPECT_EQ(e.cxGridItem->cellValue(0, QStringLiteral("DESCRICAO_MATERIAL")).toString(), QStringLiteral("PARAFUSO"));

        // Only the quantity is typed this time. The unit price must survive from the first save,
        // since 4 x 10,5 = 42 is what both totals are checked against.
        modals.on(kEditorItem, [&](QDialog& w) {
            QApplication::setActiveWindow(&w);
            auto& i = static_cast<Item&>(w);
            digita(*i.edtQuantidade, QStringLiteral("4"));
            i.B_Grava->click();
        });
        e.B_Altera->click();
        EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringList{QStringLiteral("42")});
        EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), 42);
        // The stored order total follows the stored items.
        EXPECT_EQ(gravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringLiteral("42"));

        // The confirmation is queued first because the click on B_Exclui raises it at once; Yes
        // lets the deletion go through.
        boxes.expect(MsgResult::Yes, QStringLiteral("Deseja excluir registro?"));
        e.B_Exclui->click();
        EXPECT_TRUE(itemGravado(ordem.numero, QStringLiteral("VALOR_TOTAL")).isEmpty());
        // An order without items computes no totals: its total stays as it was.
        EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), 42);
    });
}

// "Sair" cancels the order row: the total that followed the last item action must already be
// stored, or the order would keep a total its items no longer add up to.
TEST_F(ItemsTest, LeavingAfterAnItemActionKeepsTheTotalOfTheStoredItems)
{
    const int categoria = estoque();
    const int material = fx.material({});
    // The order starts with one item worth 2 x 10 = 20, which stays in it through both halves of
    // the test.
    const auto ordem = fx.order({.categoria = categoria, .items = {{.quantidade = 2, .valorUnitario = 10}}});
    altera(ordem.numero, [&](Editor& e) {
        // 3 x 27,775 is 83,325, stored as 83,33. With the first item's 20 the order comes to
        // 103,33.
        adiciona(e, material, QStringLiteral("3"), QStringLiteral("27,775"));
        e.B_Sair->click();
    });
    // Read after the editor has closed, so this is what survives the cancelling of the order row.
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringLiteral("103,33"));

    altera(ordem.numero, [&](Editor& e) {
        // Deletion acts on the current row, so the cursor is first put on the item added above and
        // not on the one the order began with. If it is not found, the ASSERT leaves only this
        // lambda, and the checks after altera still run.
        ASSERT_TRUE(e.Q_ItemCompra->locate(QStringLiteral("CODIGO_MATERIAL"), {Variant(double(material))}));
        boxes.expect(MsgResult::Yes, QStringLiteral("Deseja excluir registro?"));
        e.B_Exclui->click();
        e.B_Sair->click();
    });
    // 103,33 less the deleted 83,33 leaves the 20 of the first item.
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringLiteral("20"));
}

// Leaving a new order by the title bar's close box is leaving it by "Sair": neither asks, and
// the row is cancelled. What is stored is what an item action stored (the order row is saved
// before its first item), not what was typed after it, and no payment terms come with it.
struct SaidaNovaCase {
    const char* name;
    // The way out, run while the editor is open. It is a plain function pointer, so only lambdas
    // that capture nothing can be given here.
    void (*sai)(TF_OrdemCompraDiretaDetalhe&);
    // Whether an item is saved before leaving, which decides if an order row should be found in
    // the database afterwards.
    bool comItem;
};

class LeavingANewOrderTest : public ItemsTest, public ::testing::WithParamInterface<SaidaNovaCase> {};

// The supplier is typed before the item and the freight after it. That order is the point of the
// test: the item's save stores the first and must be the last thing that reaches the database.
TEST_P(LeavingANewOrderTest, TheCloseBoxLeavesAsSairDoes)
{
    const SaidaNovaCase& c = GetParam();
    fx.category({.id = 2, .aplicacao = QStringLiteral("E")});
    const int fornecedor = fx.supplier();
    const int material = fx.material();
    abre();
    std::int64_t numero = 0;
    modals.on(kEditor, [&](QDialog& w) {
        QApplication::setActiveWindow(&w);
        auto& e = static_cast<Editor&>(w);
        // The number is taken while the new row is still open, because leaving cancels the row and
        // the checks below need it to query the database.
        numero = campo("NUMERO_ORDEM_COMPRA").asInteger();
        digita(*e.edtFornecedor, QString::number(fornecedor));
        // This sai is the fixture's helper for leaving a field; the way out of the window is
        // c.sai, called further down.
        sai(*e.edtFornecedor);
        if (c.comItem)
            adiciona(e, material, QStringLiteral("2"), QStringLiteral("10"));
        e.PageControl1->setCurrentWidget(e.tabEntrega);
        // A value typed after the last item action. It must be lost on the way out, so the stored
        // freight is expected to be 0 and not 50.
        digita(*e.edtValorFrete, QStringLiteral("50"));
        sai(*e.edtValorFrete);
        c.sai(e);
        // A close asked of the window handle may reach the dialog as a queued event, so pending
        // events are run before its visibility is checked.
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
    });
    browser->btnNovo->click();

    // A 0 would mean that the handler never ran or the row got no number, and the queries below
    // would then prove nothing.
    ASSERT_GT(numero, 0);
    // No box may have appeared at all; if one did, its text is printed with the failure.
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(u'\n').toStdString();
    // The list dataset must be left neither in an edit state nor with changes waiting, or the
    // abandoned row could still be written by a later save.
    EXPECT_FALSE(isEditing(lista().state()));
    EXPECT_FALSE(lista().updatesPending());
    // Without an item nothing was ever stored: the query finds no row, and -1 says that the list
    // does not show the order either.
    if (!c.comItem) {
        EXPECT_TRUE(gravado(numero, QStringLiteral("NUMERO_ORDEM_COMPRA")).isEmpty());
        EXPECT_EQ(linhaDe(numero), -1);
        return;
    }
    // With an item, the order row was stored as it stood just before that item, so the supplier is
    // there, and the total is the item's 2 x 10 = 20 without the freight.
    EXPECT_EQ(gravado(numero, QStringLiteral("CODIGO_FORNECEDOR")), QString::number(fornecedor));
    EXPECT_EQ(gravado(numero, QStringLiteral("VALOR_TOTAL")), QStringLiteral("20"));
    EXPECT_EQ(gravado(numero, QStringLiteral("FRETE")), QStringLiteral("0"));
    // NVL turns a null into -1, which tells an order without payment terms from an order that was
    // not found, since that one gives an empty text.
    EXPECT_EQ(gravado(numero, QStringLiteral("NVL(ID_CONDICAO_PAGAMENTO_COMPRA, -1)")), QStringLiteral("-1"));
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.PAGAMENTO_ORDEM WHERE NUMERO_ORDEM_COMPRA = %1")
                            .arg(numero)),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(itemGravado(numero, QStringLiteral("QUANTIDADE")), QStringList{QStringLiteral("2")});
}

// Crosses the two ways out with the two states of the order. The close box is imitated through
// windowHandle(), which exists only once the window has been created, as it has when the handler
// runs.
INSTANTIATE_TEST_SUITE_P(
    WaysOut, LeavingANewOrderTest,
    ::testing::Values(SaidaNovaCase{"SairAfterAnItem", [](Editor& e) { e.B_Sair->click(); }, true},
                      SaidaNovaCase{"CloseBoxAfterAnItem", [](Editor& e) { e.windowHandle()->close(); }, true},
                      SaidaNovaCase{"SairWithNothingStored", [](Editor& e) { e.B_Sair->click(); }, false},
                      SaidaNovaCase{"CloseBoxWithNothingStored", [](Editor& e) { e.windowHandle()->close(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The menu entry and the double click must each open the item editor, so a handler is registered
// before each of them and the openings are counted at the end.
TEST_F(ItemsTest, TheChildMenuAndADoubleClickActOnTheItems)
{
    const int categoria = estoque();
    const auto ordem = fx.order({.categoria = categoria, .items = {{.quantidade = 2}}});
    altera(ordem.numero, [&](Editor& e) {
        // Showing the item writes its application type, so closing asks to save it.
        auto fecha = [&](QDialog& w) {
            // Queued inside the handler, once for each opening, because each close() raises the
            // question again.
            boxes.expect(MsgResult::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            w.close();
        };
        modals.on(kEditorItem, fecha);
        e.Modifica1->trigger();
        modals.on(kEditorItem, fecha);
        e.cxGridItem->onDblClick();
        EXPECT_EQ(modals.shownCount(kEditorItem), 2);
    });
}

// The item and the order total it gives are one transaction: when the total cannot be stored
// (another workstation changed it meanwhile), the item is not stored either.
TEST_F(ItemsTest, AnItemWhoseOrderTotalCannotBeStoredIsNotStoredEither)
{
    const int material = fx.material();
    const auto ordem = fx.order({.categoria = estoque(), .items = {{.quantidade = 1, .valorUnitario = 5}}});
    altera(ordem.numero, [&](Editor& e) {
        // Changes the stored total from 5 to 6 after the editor has read the order. The editor
        // still holds 5, so its own update of the total must be refused.
        fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET VALOR_TOTAL = 6 WHERE NUMERO_ORDEM_COMPRA = %1")
                               .arg(ordem.numero));
        boxes.expect(MsgResult::Ok, QStringLiteral("alterado ou excluído por outro usuário"));
        // The item alone would be valid, at 3 x 10,5 = 31,5. Only the order total that goes with
        // it fails, and that must take the item back too.
        adiciona(e, material, QStringLiteral("3"), QStringLiteral("10,5"));
    });
    // Only the item it had.
    EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringList{QStringLiteral("5")});
    // The other workstation's 6 stays; the refused save neither overwrites it nor restores the 5.
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringLiteral("6"));
}

// Adding an item saves the order first. Category 0 makes that save fail, so B_Adiciona must stop
// at the message before any item editor opens.
TEST_F(ItemsTest, ARefusedOrderSaveOpensNoItemEditor)
{
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        digita(*e.edtCategoria, QStringLiteral("0"));
        sai(*e.edtCategoria);
        boxes.expect(MsgResult::Ok, QStringLiteral("É obrigatório informar a Categoria da Compra Direta"));
        e.B_Adiciona->click();
    });
    EXPECT_EQ(modals.shownCount(kEditorItem), 0);
}

// The item editor's values: the gross value to the cent, IPI as a percentage or an amount.
struct ValorItemCase {
    const char* name;
    const char* quantidade;
    const char* valorUnitario;
    // Decides how ipi is read: P takes it as a percentage, V as an amount.
    const char* tipoIpi;
    const char* ipi;
    const char* st;
    const char* acrescimo;
    const char* desconto;
    // Percentage and amount are both stored, whichever was typed, the other being derived from
    // quantity x unit price. An amount of 4,5 on 3 x 10 = 30 gives 15 percent.
    const char* percentualIpi;
    const char* valorIpi;
    const char* valorTotal;
    // The item's own total leaves IPI and ST out; the order's adds them. In the case with ST, 30,5
    // + 3 + 2 = 35,5.
    double totalOrdem;
};

class ItemValueTest : public ItemsTest, public ::testing::WithParamInterface<ValorItemCase> {};

TEST_P(ItemValueTest, TheItemIsStoredToTheCentAndTheOrderAddsIpiAndSt)
{
    const ValorItemCase& c = GetParam();
    const int categoria = estoque();
    const int material = fx.material();
    const auto ordem = fx.order({.categoria = categoria});
    altera(ordem.numero, [&](Editor& e) {
        adiciona(e, material, QString::fromUtf8(c.quantidade), QString::fromUtf8(c.valorUnitario), [&](Item& i) {
            // Set before the IPI is typed, because it decides whether that number is a percentage
            // or an amount. It goes straight to the current row, which is the item being added.
            item(e, "TIPO_IPI").setAsString(QString::fromLatin1(c.tipoIpi));
            digita(*i.edtIPI, QString::fromUtf8(c.ipi));
            digita(*i.edtST, QString::fromUtf8(c.st));
            digita(*i.edtAcrescimo, QString::fromUtf8(c.acrescimo));
            digita(*i.edtDesconto, QString::fromUtf8(c.desconto));
        });
        // Checked with the order still open; the item's columns are read from the database once
        // the editor has closed.
        EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), c.totalOrdem);
    });
    EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("PERCENTUAL_IPI")), QStringList{QString::fromLatin1(c.percentualIpi)});
    EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("VALOR_IPI")), QStringList{QString::fromLatin1(c.valorIpi)});
    EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringList{QString::fromLatin1(c.valorTotal)});
    EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("TIPO_IPI")), QStringList{QString::fromLatin1(c.tipoIpi)});
}

// Hand-computed: total = R2(q x v + addition - discount); the order adds IPI and ST.
const ValorItemCase kValores[] = {
    {"IpiAsPercentage", "3", "10", "P", "10", "0", "0", "0", "10", "3", "30", 33},
    {"IpiAsAmount", "3", "10", "V", "4,5", "0", "0", "0", "15", "4,5", "30", 34.5},
    {"WithStAdditionAndDiscount", "3", "10", "P", "10", "2", "1", "0,5", "10", "3", "30,5", 35.5},
    {"TrueHalfOfACentRoundsUp", "3", "27,775", "P", "0", "0", "0", "0", "0", "0", "83,33", 83.33},
    {"ZeroValueItem", "2", "0", "V", "1", "0", "0", "0", "0", "1", "0", 1},
};

// In WithStAdditionAndDiscount the IPI is 10% of 30, not of the 30,5 left after addition and
// discount. In TrueHalfOfACentRoundsUp, 3 x 27,775 is exactly 83,325, but binary doubles cannot
// hold these numbers exactly, so careless rounding could give 83,32. In ZeroValueItem there is
// nothing to take a percentage of, so it stays 0 while the amount of 1 still counts.
INSTANTIATE_TEST_SUITE_P(Values, ItemValueTest, ::testing::ValuesIn(kValores),
                         [](const auto& info) { return std::string(info.param.name); });

// The order's discount and addition over the items' value B, through the editor.
struct TotaisCase {
    const char* name;
    double valorUnitario;
    // Read with tipoDesconto: 10 is 10 percent with P and 10,00 with V.
    double desconto;
    const char* tipoDesconto;
    // A further percentage, taken from what the first discount leaves. With 10% and then 5% on
    // 1000 it is 5% of 900, so the discounts are 100 + 45 = 145 and not 150.
    double desconto2;
    double acrescimos;
    const char* tipoAcrescimo;
    // Added in full to the total, and counted in neither totalDesconto nor totalAcrescimo.
    double frete;
    double totalDesconto;
    double totalAcrescimo;
    double totalGeral;
};

class OrderTotalsWindowTest : public ItemsTest, public ::testing::WithParamInterface<TotaisCase> {};

TEST_P(OrderTotalsWindowTest, TheTotalsPanelAndTheOrderTotalFollowTheItems)
{
    const TotaisCase& c = GetParam();
    const auto ordem = fx.order({.items = {{.quantidade = 1, .valorUnitario = c.valorUnitario}}});
    // The terms are written straight to the table before the editor opens, so it meets them as
    // stored values. QString::arg writes a double with a decimal point whatever the locale, which
    // keeps the SQL valid although the session's own texts use a comma.
    admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET DESCONTO = %1, TIPO_DESCONTO = '%2', DESCONTO2 = %3, "
                         "ACRESCIMOS = %4, TIPO_ACRESCIMO = '%5', FRETE = %6 WHERE NUMERO_ORDEM_COMPRA = %7")
              .arg(c.desconto)
              .arg(QString::fromLatin1(c.tipoDesconto))
              .arg(c.desconto2)
              .arg(c.acrescimos)
              .arg(QString::fromLatin1(c.tipoAcrescimo))
              .arg(c.frete)
              .arg(ordem.numero));
    altera(ordem.numero, [&](Editor& e) {
        // Back to the items: the totals run with the order known to be changeable.
        e.PageControl1->setCurrentWidget(e.tabEntrega);
        e.PageControl1->setCurrentWidget(e.tabItensComprados);
        // The three totals are read from the current row of the item dataset, and the last one
        // must also have reached the order's own VALOR_TOTAL.
        EXPECT_DOUBLE_EQ(item(e, "TOTAL_DESCONTO").asFloat(), c.totalDesconto);
        EXPECT_DOUBLE_EQ(item(e, "TOTAL_ACRESCIMO").asFloat(), c.totalAcrescimo);
        EXPECT_DOUBLE_EQ(item(e, "TOTAL_GERAL").asFloat(), c.totalGeral);
        EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), c.totalGeral);
        EXPECT_EQ(e.txtTotalGeral->text(), item(e, "TOTAL_GERAL").displayText());
    });
}

const TotaisCase kTotais[] = {
    {"TenPercent", 1000, 10, "P", 0, 0, "P", 0, 100, 0, 900},
    {"TenAsAnAmount", 1000, 10, "V", 0, 0, "P", 0, 10, 0, 990},
    {"PaymentDiscountOnTheRest", 1000, 10, "P", 5, 0, "P", 0, 145, 0, 855},
    {"OnlyThePaymentDiscount", 1000, 0, "P", 5, 0, "P", 0, 50, 0, 950},
    {"AdditionPercentRounded", 999.99, 0, "P", 0, 2.5, "P", 0, 0, 25, 1024.99},
    {"AdditionAsAnAmount", 999.99, 0, "P", 0, 2.5, "V", 0, 0, 2.5, 1002.49},
    {"ZeroValueItemIsFreightPlusAddition", 0, 10, "V", 5, 3, "V", 20, 0, 3, 23},
};

// AdditionPercentRounded takes 2,5% of 999,99, which is 24,99975 and becomes 25,00 before it is
// added, giving 1024,99. In ZeroValueItemIsFreightPlusAddition neither discount takes anything off
// a value of 0, not even the fixed 10, so the total is 3 + 20 = 23.
INSTANTIATE_TEST_SUITE_P(Cases, OrderTotalsWindowTest, ::testing::ValuesIn(kTotais),
                         [](const auto& info) { return std::string(info.param.name); });

// A suite of its own over the same cases. Deriving shares the parameter type but does not run the
// base suite's test again.
class SavedAmountsTest : public OrderTotalsWindowTest {};

// Regression: the amounts the document prints were stored by nothing but the demo's loader.
TEST_P(SavedAmountsTest, TheSavedOrderCarriesTheDiscountAndAdditionItsTotalTookOffAndAdded)
{
    const TotaisCase& c = GetParam();
    // This order goes through a full save, so it is given one installment of exactly the total the
    // case expects.
    const auto ordem = fx.order({.items = {{.quantidade = 1, .valorUnitario = c.valorUnitario}},
                                 .installments = {{.valor = c.totalGeral}}});
    // An order as the ERP's other programs may have left it: its amounts unknown.
    admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET DESCONTO = %1, TIPO_DESCONTO = '%2', DESCONTO2 = %3, "
                         "ACRESCIMOS = %4, TIPO_ACRESCIMO = '%5', FRETE = %6 WHERE NUMERO_ORDEM_COMPRA = %7")
              .arg(c.desconto)
              .arg(QString::fromLatin1(c.tipoDesconto))
              .arg(c.desconto2)
              .arg(c.acrescimos)
              .arg(QString::fromLatin1(c.tipoAcrescimo))
              .arg(c.frete)
              .arg(ordem.numero));
    // Clears both amounts so that whatever is read after the save was written by that save.
    admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET VALOR_DESCONTOS = NULL, VALOR_ACRESCIMOS = NULL"
                         " WHERE NUMERO_ORDEM_COMPRA = %1")
              .arg(ordem.numero));
    altera(ordem.numero, [&](Editor& e) {
        // Going to another page and back runs the totals with the order open for change, before
        // B_Grava stores them.
        e.PageControl1->setCurrentWidget(e.tabEntrega);
        e.PageControl1->setCurrentWidget(e.tabItensComprados);
        e.B_Grava->click();
        // A successful save closes the editor. If it is still visible the save was refused, and
        // the texts of the boxes shown tell why.
        EXPECT_FALSE(e.isVisible()) << boxes.texts().join(u'\n').toStdString();
    });
    // The session's number texts have a decimal comma.
    const auto valor = [&](const char* coluna) {
        return gravado(ordem.numero, QString::fromLatin1(coluna)).replace(u',', u'.').toDouble();
    };
    // Exact comparison is enough here: both sides come from the same short decimal text, which
    // always converts to the same double.
    EXPECT_EQ(valor("VALOR_TOTAL"), c.totalGeral);
    EXPECT_EQ(valor("VALOR_DESCONTOS"), c.totalDesconto);
    EXPECT_EQ(valor("VALOR_ACRESCIMOS"), c.totalAcrescimo);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedAmountsTest, ::testing::ValuesIn(kTotais),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsTest, AnOrderWithoutItemsKeepsItsTotal)
{
    // The total of 123,45 has no items behind it, so a computation over the empty item list would
    // show up as a different value.
    const auto ordem = fx.order({.valorTotal = 123.45});
    altera(ordem.numero, [&](Editor& e) {
        e.PageControl1->setCurrentWidget(e.tabEntrega);
        e.PageControl1->setCurrentWidget(e.tabItensComprados);
        EXPECT_TRUE(e.Q_ItemCompra->isEmpty());
        EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").asFloat(), 123.45);
    });
}

// Traceability: an order keeps to traceable or untraceable items, and a traceable item needs
// the supplier's current homologation for its type.
enum class Homologacao { Nenhuma, VigenteSemTipo, VigenteComTipo, Vencida };

struct RastreioCase {
    const char* name;
    std::vector<int> tiposExistentes;  // the order's items, by traceability type (0 none)
    // 0 is an untraceable material, as in tiposExistentes; a number above 0 is its traceability
    // type.
    int tipoNovo;
    Homologacao homologacao;
    const char* mensagem;  // empty: accepted
};

class TraceabilityTest : public ItemsTest, public ::testing::WithParamInterface<RastreioCase> {};

TEST_P(TraceabilityTest, TheItemIsAcceptedOrRefusedWithItsMessage)
{
    const RastreioCase& c = GetParam();
    parametros(0, 1);
    const int categoria = estoque();
    const int fornecedor = fx.supplier();
    if (c.homologacao != Homologacao::Nenhuma) {
        // Current and expired homologations differ only in their end date, 1 January of 2026 or of
        // 2025. The cases therefore hold only while the date used for the check lies between the
        // two.
        const bool vencida = c.homologacao == Homologacao::Vencida;
        fx.insert(QStringLiteral("TAURA_MAT.BRC_HOMOLOG_FORNECEDOR"),
                  {{QStringLiteral("ID_HOMOLOG_FORNECEDOR"), Variant(std::int64_t(1))},
                   {QStringLiteral("CODIGO_FORNECEDOR"), Variant(std::int64_t(fornecedor))},
                   {QStringLiteral("DATA_INICIAL"), Variant(TDateTime::fromParts(2024, 1, 1))},
                   {QStringLiteral("DATA_FINAL"), Variant(TDateTime::fromParts(vencida ? 2025 : 2026, 1, 1))}});
    }
    std::vector<erpdb::testing::ItemRow> itens;
    // Each existing item gets a material of its own, since the type belongs to the material and
    // not to the item.
    for (int tipo : c.tiposExistentes)
        itens.push_back({.material = fx.material({.tipoBrc = tipo})});
    const int material = fx.material({.tipoBrc = c.tipoNovo});
    // The homologation covers type 7, the traceable type of every case.
    if (c.homologacao == Homologacao::VigenteComTipo) {
        // The returned code is not used; the material is created so that type 7 exists before the
        // homologation refers to it.
        fx.material({.tipoBrc = 7});
        fx.insert(QStringLiteral("TAURA_MAT.BRC_HOMOLOG_FORNEC_MATERIAL"),
                  {{QStringLiteral("ID_HOMOLOG_FORNECEDOR"), Variant(std::int64_t(1))},
                   {QStringLiteral("ID_TIPO_MATERIAL_BRC"), Variant(std::int64_t(7))}});
    }
    const auto ordem = fx.order({.fornecedor = fornecedor, .categoria = categoria, .items = itens});
    altera(ordem.numero, [&](Editor& e) {
        // The image must be visible exactly when the opened order already has at least one item of
        // a type above 0.
        EXPECT_EQ(e.imgBRCFOOD->isVisible(), std::count_if(c.tiposExistentes.begin(), c.tiposExistentes.end(),
                                                            [](int t) { return t > 0; }) > 0);
        if (*c.mensagem)
            boxes.expect(MsgResult::Ok, QString::fromUtf8(c.mensagem));
        adiciona(e, material, QStringLiteral("1"), QStringLiteral("10"));
    });
    // An accepted item adds one to those the order had, a refused one adds nothing, so the count
    // also shows that the message really stopped the save.
    const qsizetype esperados = static_cast<qsizetype>(c.tiposExistentes.size()) + (*c.mensagem ? 0 : 1);
    EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("ID_ITEM_COMPRA")).size(), esperados);
}

const RastreioCase kRastreio[] = {
    {"UntraceableAfterTraceable", {7, 7}, 0, Homologacao::VigenteComTipo,
     "ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. Por favor verifique."},
    {"TraceableAfterUntraceable", {0}, 7, Homologacao::VigenteComTipo,
     "ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. Por favor verifique."},
    {"SupplierWithoutHomologation", {}, 7, Homologacao::Nenhuma,
     "ATENÇÃO! O Fornecedor informado não está com homologação vigente. Por favor verifique."},
    {"ExpiredHomologation", {}, 7, Homologacao::Vencida,
     "ATENÇÃO! O Fornecedor informado não está com homologação vigente. Por favor verifique."},
    {"TypeNotHomologated", {}, 7, Homologacao::VigenteSemTipo,
     "ATENÇÃO! O Tipo de Material 7 - TIPO 7 não está homologado para o fornecedor informado. Por favor verifique."},
    {"HomologatedTypeInAnEmptyOrder", {}, 7, Homologacao::VigenteComTipo, ""},
    {"UntraceableInAnEmptyOrder", {}, 0, Homologacao::Nenhuma, ""},
    {"TraceableAfterTraceable", {7}, 7, Homologacao::VigenteComTipo, ""},
};

// The two mixing cases have a current homologation covering type 7, so only the mix can refuse
// them. The homologation cases start from an empty order, where there is nothing to mix with.
// TypeNotHomologated has the supplier's homologation but no row for the type.
INSTANTIATE_TEST_SUITE_P(Cases, TraceabilityTest, ::testing::ValuesIn(kRastreio),
                         [](const auto& info) { return std::string(info.param.name); });

// Approval-limit rules: a stock item's family and group need a rule, the same rule tuple as
// the order's first stock item.
struct Regra {
    int familia;
    int grupo;
    // Part of what makes two rules the same: 1000 and 1000 agree across different families and
    // groups, 1000 and 5000 diverge.
    double valor;
};

struct AlcadaCase {
    const char* name;
    const char* aplicacao;                // the category's
    // Without a value the order starts empty, and the new item has no earlier rule to agree with.
    std::optional<std::pair<int, int>> primeiro;  // the order's first stock item: family, group
    std::pair<int, int> novo;
    std::vector<Regra> regras;
    const char* mensagem;  // empty: accepted
};

class ApprovalRuleTest : public ItemsTest, public ::testing::WithParamInterface<AlcadaCase> {};

TEST_P(ApprovalRuleTest, TheItemIsAcceptedOrRefusedWithItsWarning)
{
    const AlcadaCase& c = GetParam();
    parametros(0, 0, 1);
    const int categoria = fx.category({.aplicacao = QString::fromLatin1(c.aplicacao)});
    fx.insert(QStringLiteral("TAURA_GER.ALCADA_WF"), {{QStringLiteral("ID_ALCADA_WF"), Variant(std::int64_t(1))},
                                                      {QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(1))},
                                                      {QStringLiteral("DESCRICAO"), Variant(QStringLiteral("COMPRAS"))}});
    std::vector<erpdb::testing::ItemRow> itens;
    // The existing item is put into the order directly by the fixture, so it passes no rule check
    // of its own.
    if (c.primeiro)
        itens.push_back({.material = fx.material({.familia = c.primeiro->first, .grupo = c.primeiro->second})});
    const int material = fx.material({.familia = c.novo.first, .grupo = c.novo.second});
    int id = 0;
    for (const Regra& r : c.regras) {
        fx.material({.familia = r.familia, .grupo = r.grupo});  // the rule's group exists
        fx.insert(QStringLiteral("TAURA_GER.ALCADA_WF_GRUPO"),
                  {{QStringLiteral("ID_ALCADA_WF_GRUPO"), Variant(std::int64_t(++id))},
                   {QStringLiteral("ID_ALCADA_WF"), Variant(std::int64_t(1))},
                   {QStringLiteral("CODIGO_FAMILIA"), Variant(std::int64_t(r.familia))},
                   {QStringLiteral("CODIGO_GRUPO"), Variant(std::int64_t(r.grupo))},
                   {QStringLiteral("ALCADA_VALOR"), Variant(r.valor)}});
    }
    // The buyer may buy the new material's group directly.
    fx.insert(QStringLiteral("TAURA_MAT.GRUPO_USUARIO"),
              {{QStringLiteral("CODIGO_FAMILIA"), Variant(std::int64_t(c.novo.first))},
               {QStringLiteral("CODIGO_GRUPO"), Variant(std::int64_t(c.novo.second))},
               {QStringLiteral("USUARIO"), Variant(QStringLiteral("COMPRADOR"))},
               {QStringLiteral("PERMITE_COMPRA_DIRETA"), Variant(std::int64_t(1))}});
    const auto ordem = fx.order({.categoria = categoria, .items = itens});
    altera(ordem.numero, [&](Editor& e) {
        if (*c.mensagem)
            boxes.expect(MsgResult::Ok, QString::fromUtf8(c.mensagem));
        adiciona(e, material, QStringLiteral("1"), QStringLiteral("10"), [&](Item& i) {
            // The flag must start out false, or finding it true after a refusal would say nothing.
            EXPECT_FALSE(i.secaoDistribuicao->vNaoValidarDistribuicao);
            if (i.aplicacaoDireta()) {
                // A direct-application item is saved only once its distribution adds up: store
                // the item as the section does before its shares, then its single share.
                i.ExecutaOnExit();
                // The total is computed before the item is stored, so the share inserted next has
                // a stored value to add up to.
                i.CalculaTotalItem();
                i.gravaItem();
                // One share of 10 covers the whole item, 1 x 10. It points to the item by its id,
                // so it can only follow gravaItem().
                fx.insert(QStringLiteral("TAURA_MAT.ITEM_COMPRA_CUSTO"),
                          {{QStringLiteral("ID_ITEM_COMPRA_CUSTO"), Variant(std::int64_t(1))},
                           {QStringLiteral("ID_ITEM_COMPRA"), i.itemCompra().fieldByName(QStringLiteral("ID_ITEM_COMPRA")).value()},
                           {QStringLiteral("VALOR"), Variant(10.0)}});
            }
        });
        if (*c.mensagem) {
            // The warning is the first box shown; the question about discarding the item comes
            // after it, when adiciona closes the refused window.
            EXPECT_EQ(boxes.shown().front().kind, MsgKind::Warning);
            // Read after the item editor has closed, through the order editor, which still gives
            // access to it.
            EXPECT_TRUE(e.detalheItem()->secaoDistribuicao->vNaoValidarDistribuicao);
        }
    });
    const qsizetype esperados = (c.primeiro ? 1 : 0) + (*c.mensagem ? 0 : 1);
    EXPECT_EQ(itemGravado(ordem.numero, QStringLiteral("ID_ITEM_COMPRA")).size(), esperados);
}

const AlcadaCase kAlcadas[] = {
    {"NoRuleForTheGroup", "E", std::nullopt, {1, 1}, {{1, 2, 1000}},
     "Essa solicitação não pode ser incluída no processo de compras porque não possui Regras de Alçada de compras "
     "tipo \"Estoque\" para a Família: 1 - FAMÍLIA 1 e o Grupo: 1 - GRUPO 1.1"},
    {"FirstStockItemWithARule", "E", std::nullopt, {1, 1}, {{1, 1, 1000}}, ""},
    {"SameRuleAsTheFirstItem", "E", std::pair{1, 1}, {2, 3}, {{1, 1, 1000}, {2, 3, 1000}}, ""},
    {"DifferentRuleThanTheFirstItem", "E", std::pair{1, 1}, {2, 3}, {{1, 1, 1000}, {2, 3, 5000}},
     "Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para a Família 2 - "
     "FAMÍLIA 2 e o Grupo 3 - GRUPO 2.3 diverge da regra dos ítens já incluídos!"},
    {"DirectApplicationIsNeverChecked", "D", std::nullopt, {1, 1}, {}, ""},
};

// NoRuleForTheGroup has a rule for the same family but for group 2, so matching the family alone
// is not enough. SameRuleAsTheFirstItem passes because both rules have the limit 1000, although
// family and group differ. DirectApplicationIsNeverChecked has no rules at all and is still
// accepted.
INSTANTIATE_TEST_SUITE_P(Cases, ApprovalRuleTest, ::testing::ValuesIn(kAlcadas),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
