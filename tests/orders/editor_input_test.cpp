// The order editor's inputs as the buyer meets them: a pasted observation longer than its column,
// and the look of the inputs of an order that may not be changed.
#include "editor_fixture.h"

#include "orders/details/ordem_compra_direta_detalhe_item.h"
#include "platform/widgets/data_memo.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

using erpdb::testing::Situation;

class EditorInputTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        parametros(0);
    }
};

// A pasted observation beyond the column's 4,000 characters used to be cut without a word: the
// buyer is told that it was cut, where, and how much was left out; the rest is stored.
TEST_F(EditorInputTest, ALongPastedObservationIsCutWithAWarningThatSaysWhere)
{
    const auto o = fx.order();
    // The first line stores as 9 characters (its line break is CR LF): 3,991 of the x's fit.
    QGuiApplication::clipboard()->setText(QStringLiteral("ENTREGA\n") + QString(4100, u'x'));
    const QString aviso = QString::fromUtf8(
        "ATENÇÃO! O texto colado em Justificativa passa do limite de 4.000 caracteres e foi cortado na linha 2, "
        "coluna 3.992: 109 caracteres ficaram de fora. Por favor verifique.");
    altera(o.numero, [&](Editor& e) {
        e.PageControl1->setCurrentWidget(e.tabObservacao);
        e.edtJustificativa->setFocus(Qt::TabFocusReason);
        boxes.expect(MsgResult::Ok, aviso);
        QTest::keyClick(e.edtJustificativa, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, aviso);
        EXPECT_EQ(e.edtJustificativa->textCursor().position(), 8 + 3991);
        e.B_Grava->click();
    });
    EXPECT_EQ(gravado(o.numero, QStringLiteral("LENGTH(OBSERVACAO)")), QStringLiteral("4000"));
}

// The share of a control's inside (its frame left out) painted in the color, as its window
// shows it: over what the control stands on.
double parteNaCor(QWidget& control, const QColor& cor)
{
    QWidget& janela = *control.window();
    const QImage imagem = janela.grab(QRect(control.mapTo(&janela, QPoint(0, 0)), control.size())).toImage();
    const QRect dentro = QRect(QPoint(0, 0), imagem.size() / imagem.devicePixelRatio()).adjusted(4, 4, -4, -4);
    int iguais = 0;
    int todos = 0;
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x, ++todos)
            if (imagem.pixelColor(x, y).rgb() == cor.rgb())
                ++iguais;
    return todos ? double(iguais) / todos : 0.0;
}

// The control of that name in the window, shown (its tab made the current one) and laid out,
// is drawn mostly on the button face.
void pareceSomenteLeitura(QWidget& janela, const char* nome)
{
    auto* control = janela.findChild<QWidget*>(QString::fromLatin1(nome));
    ASSERT_NE(control, nullptr) << nome;
    for (QTabWidget* abas : janela.findChildren<QTabWidget*>())
        for (int i = 0; i < abas->count(); ++i)
            if (abas->widget(i)->isAncestorOf(control))
                abas->setCurrentIndex(i);
    QApplication::processEvents();
    ASSERT_TRUE(control->isVisible()) << nome;
    const QColor face = QApplication::palette(control).color(QPalette::Button);
    EXPECT_GT(parteNaCor(*control, face), 0.6) << nome;
}

class EditorReadOnlyLookTest : public EditorInputTest, public ::testing::WithParamInterface<const char*> {};

// On an approved order the payment condition box looked like a box to choose from, though it
// took no choice, and the texts on the tabs looked like white edits: every control that takes
// nothing is drawn on the button face, as the read-only edits are.
TEST_P(EditorReadOnlyLookTest, AnInputOfAClosedOrderLooksReadOnly)
{
    const auto o = fx.order({.situation = Situation::Aprovado});
    altera(o.numero, [&](Editor& e) { pareceSomenteLeitura(e, GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(Inputs, EditorReadOnlyLookTest,
                         ::testing::Values("edtFornecedor", "edtCategoria", "edtEmissao", "edtFaturamento", "edtMoeda",
                                           "cmbPrazoPagamento", "edtAcrescimo", "edtDesconto", "cmbTipoAcrescimo",
                                           "cmbTipoDesconto", "edtPrevisaoEntrega", "edtLocalEntrega",
                                           "edtTransportadora", "edtValorFrete", "edtJustificativa",
                                           // the texts that are never written, on the header and on the tabs
                                           "txtFornecedor", "txtTotal", "txtSubTotal", "txtTotalGeral",
                                           "txtPercentualDescontoPrazoPagamento", "txtLocalEntrega"),
                         [](const auto& info) { return std::string(info.param); });

class ItemReadOnlyLookTest : public EditorInputTest, public ::testing::WithParamInterface<const char*> {};

// The item editor of such an order shows its items the same way: its IPI type box too.
TEST_P(ItemReadOnlyLookTest, AnItemInputOfAClosedOrderLooksReadOnly)
{
    const auto o = fx.order({.situation = Situation::Aprovado, .items = {{.quantidade = 1, .valorUnitario = 10}}});
    altera(o.numero, [&](Editor& e) {
        modals.on(kEditorItem, [&](QDialog& w) {
            QApplication::setActiveWindow(&w);
            pareceSomenteLeitura(w, GetParam());
            w.close();
        });
        e.B_Altera->click();
        EXPECT_EQ(modals.shownCount(kEditorItem), 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Inputs, ItemReadOnlyLookTest,
                         ::testing::Values("edtMaterial", "edtQuantidade", "edtValorUnitario", "edtIPI", "cmbTipo",
                                           "edtST", "edtAcrescimo", "edtDesconto", "txtMaterial", "txtValorTotal"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace erp::test
