// The browser at the keyboard: the period boxes keep their dates, a bad period is refused with a
// message naming its box, Enter moves on from the list as from any control, Alt+Enter opens the
// current order and Space ticks it.
#include "orders_fixture.h"

#include "orders/model/order_rules.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_lookup_combo_box.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

class BrowserKeyboardTest : public OrdersFixture {
protected:
    TF_OrdemCompraDireta& abreAtivo()
    {
        abre();
        browser->activateWindow();
        QApplication::setActiveWindow(browser.get());
        return *browser;
    }
};

// An unbound date box used to show its (empty) field on getting the focus: the default period
// went blank, and every search meant typing both dates again.
TEST_F(BrowserKeyboardTest, ThePeriodBoxesKeepTheirDatesWhenFocused)
{
    TF_OrdemCompraDireta& b = abreAtivo();
    const QString inicial = b.edtDateInicial->text();
    const QString final = b.edtDateFinal->text();
    b.edtDateInicial->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b.edtDateInicial, Qt::Key_Tab);
    b.edtDateFinal->setFocus(Qt::MouseFocusReason);
    b.cxGridPrincipal->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(b.edtDateInicial->text(), inicial);
    EXPECT_EQ(b.edtDateFinal->text(), final);
    EXPECT_EQ(b.edtDateFinal->date(), hoje());
}

struct PeriodoCase {
    const char* name;
    const char* inicial;  // as typed, digits only; empty clears the box
    const char* final;
    const char* mensagem;
};

class BadPeriodTest : public BrowserKeyboardTest, public ::testing::WithParamInterface<PeriodoCase> {};

// An empty end date used to list nothing, without a word.
TEST_P(BadPeriodTest, IsRefusedNamingTheBoxAndTheListStays)
{
    const PeriodoCase& c = GetParam();
    const auto ordem = fx.order();
    TF_OrdemCompraDireta& b = abreAtivo();
    ASSERT_EQ(listados(), std::vector<std::int64_t>{ordem.numero});
    auto digita = [](DataDateEdit& caixa, const char* texto) {
        caixa.setFocus(Qt::TabFocusReason);
        caixa.selectAll();
        QTest::keyClick(&caixa, Qt::Key_Delete);
        caixa.home(false);
        QTest::keyClicks(&caixa, QString::fromLatin1(texto));
    };
    // The start date last: the box still has the focus when "Localiza" is pressed.
    digita(*b.edtDateFinal, c.final);
    digita(*b.edtDateInicial, c.inicial);
    boxes.expect(MsgResult::Ok, QString::fromUtf8(c.mensagem));
    b.btnLocaliza->click();
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Warning);
    EXPECT_EQ(listados(), std::vector<std::int64_t>{ordem.numero});
}

INSTANTIATE_TEST_SUITE_P(
    Periods, BadPeriodTest,
    ::testing::Values(PeriodoCase{"EmptyEnd", "01032025", "", "Informe a Data Final do período"},
                      PeriodoCase{"EmptyStart", "", "15032025", "Informe a Data Inicial do período"},
                      PeriodoCase{"NoSuchDay", "31022025", "15032025", "A Data Inicial do período (31/02/2025) não é uma data válida"},
                      PeriodoCase{"StartAfterEnd", "16032025", "15032025", "A Data Inicial do período é posterior à Data Final"}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Gesto { Enter, AltEnter, DuploClique, Altera };

struct AberturaCase {
    const char* name;
    Gesto gesto;
    bool abre;  // the order opens in the editor; otherwise the focus moves on from the list
};

class OpeningFromTheListTest : public BrowserKeyboardTest, public ::testing::WithParamInterface<AberturaCase> {};

// Enter on the list used to open the order: the list is a grid as every other, and Enter moves
// on from it; the order opens with a double-click, "Altera" and Alt+Enter.
TEST_P(OpeningFromTheListTest, OpensOnlyOnItsOwnGestures)
{
    const AberturaCase& c = GetParam();
    fx.order();
    const auto ordem = fx.order();
    fx.order();
    TF_OrdemCompraDireta& b = abreAtivo();
    b.cxGridPrincipal->setFocus(Qt::TabFocusReason);
    foca(ordem.numero);
    std::int64_t aberta = 0;
    if (c.abre)
        modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& w) {
            aberta = lista().fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger();
            w.close();
        });
    switch (c.gesto) {
    case Gesto::Enter: QTest::keyClick(b.cxGridPrincipal, Qt::Key_Return); break;
    case Gesto::AltEnter: QTest::keyClick(b.cxGridPrincipal, Qt::Key_Return, Qt::AltModifier); break;
    case Gesto::DuploClique: {
        const QRect celula = b.cxGridPrincipal->visualRect(b.cxGridPrincipal->currentIndex());
        QTest::mouseDClick(b.cxGridPrincipal->viewport(), Qt::LeftButton, {}, celula.center());
        break;
    }
    case Gesto::Altera: b.btnAltera->click(); break;
    }
    EXPECT_EQ(modals.shownCount(QStringLiteral("TF_OrdemCompraDiretaDetalhe")), c.abre ? 1 : 0);
    EXPECT_EQ(lista().fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger(), ordem.numero);
    if (c.abre) {
        EXPECT_EQ(aberta, ordem.numero);
    } else {
        // The next control in tab order: past the list, round to the Empresa box.
        EXPECT_EQ(QApplication::focusWidget(), b.cmbEmpresa);
    }
}

INSTANTIATE_TEST_SUITE_P(Gestures, OpeningFromTheListTest,
                         ::testing::Values(AberturaCase{"Enter", Gesto::Enter, false},
                                           AberturaCase{"AltEnter", Gesto::AltEnter, true},
                                           AberturaCase{"DoubleClick", Gesto::DuploClique, true},
                                           AberturaCase{"Altera", Gesto::Altera, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserKeyboardTest, SpaceTicksTheCurrentOrderThroughTheSelectionCheck)
{
    const auto apta = elegivel();
    const auto pendente = fx.order({.items = {{.quantidade = 1}}});
    TF_OrdemCompraDireta& b = abreAtivo();
    b.cxGridPrincipal->setFocus(Qt::TabFocusReason);
    foca(apta.numero);
    QTest::keyClick(b.cxGridPrincipal, Qt::Key_Space);
    EXPECT_TRUE(marcada(apta.numero));
    QTest::keyClick(b.cxGridPrincipal, Qt::Key_Space);
    EXPECT_FALSE(marcada(apta.numero));

    // A pending order is refused by the same check as a click.
    foca(pendente.numero);
    boxes.expect(MsgResult::Ok, orders::kMsgSituacaoNaoPermitida.arg(QStringLiteral("Pendente")));
    QTest::keyClick(b.cxGridPrincipal, Qt::Key_Space);
    EXPECT_FALSE(marcada(pendente.numero));
}

}  // namespace
}  // namespace erp::test
