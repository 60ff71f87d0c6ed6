// The browser's columns: each as wide as its caption and the widest value it usually shows, the
// delivery place taking the room the others leave, and a horizontal scroll bar once the columns
// are wider than the grid.
#include "orders_fixture.h"

#include "framework/grid_printer.h"

#include <QScrollBar>
#include <algorithm>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>
#include <ostream>
#include <variant>

namespace erp::test {
namespace {

struct ColumnCase {
    const char* campo;
};

std::ostream& operator<<(std::ostream& out, const ColumnCase& c)
{
    return out << c.campo;
}

class BrowserColumnsTest : public OrdersFixture {
protected:
    // An order whose values are at their usual widest: eight digits, the longest situation, an
    // amount of eight digits.
    void SetUp() override
    {
        OrdersFixture::SetUp();
        fx.order({.numero = 87654321,
                  .situation = Situation::AguardandoRecebimento,
                  .emissao = hoje().addDays(-1),
                  .valorTotal = 88888888.88});
        abre();
    }

    int coluna(const char* campo) { return grade().columnIndex(QString::fromLatin1(campo)); }
    QHeaderView& titulos() { return *grade().horizontalHeader(); }

    // What the order's cell in a column needs, as the grid's delegate measures it.
    int larguraDoValor(int column)
    {
        const QModelIndex index = grade().model()->index(0, column);
        QStyleOptionViewItem option;
        option.initFrom(&grade());
        option.font = grade().font();
        return grade().itemDelegate()->sizeHint(option, index).width();
    }
};

class BrowserColumnWidthTest : public BrowserColumnsTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(BrowserColumnWidthTest, TheColumnShowsItsCaptionAndTheOrdersValueWhole)
{
    const int c = coluna(GetParam().campo);
    ASSERT_GE(c, 0);
    ASSERT_EQ(grade().dataRowCount(), 1);
    EXPECT_EQ(titulos().sectionResizeMode(c), QHeaderView::Interactive);
    // As the window opens and at its narrowest.
    for (const int largura : {browser->width(), browser->minimumWidth()}) {
        browser->resize(largura, browser->height());
        QApplication::processEvents();
        EXPECT_GE(titulos().sectionSize(c), titulos().sectionSizeHint(c)) << "caption, window of " << largura;
        EXPECT_GE(titulos().sectionSize(c), larguraDoValor(c))
            << "value " << grade().gridModel().displayText(0, c).toStdString() << ", window of " << largura;
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, BrowserColumnWidthTest,
                         ::testing::Values(ColumnCase{"ANO_ORDEM_COMPRA"}, ColumnCase{"NUMERO_ORDEM_COMPRA"},
                                           ColumnCase{"NUMERO_ORDEM"}, ColumnCase{"REDESPACHO"},
                                           ColumnCase{"DATA_EMISSAO"}, ColumnCase{"USUARIO_CRIACAO"},
                                           ColumnCase{"SITUACAO_COMPRA"}, ColumnCase{"PREVISAO_ENTREGA"},
                                           ColumnCase{"FRETE"}, ColumnCase{"VALOR_TOTAL"}),
                         [](const ::testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.campo); });

TEST_F(BrowserColumnsTest, TheDeliveryPlaceTakesTheRoomTheOtherColumnsLeave)
{
    const int local = coluna("LOCAL_ENTREGA");
    EXPECT_EQ(titulos().sectionResizeMode(local), QHeaderView::Stretch);
    const int valor = coluna("VALOR_TOTAL");
    browser->resize(browser->width() + 200, browser->height());
    QApplication::processEvents();
    const int antes = titulos().sectionSize(valor);
    const int localAntes = titulos().sectionSize(local);
    browser->resize(browser->width() + 150, browser->height());
    QApplication::processEvents();
    EXPECT_EQ(titulos().sectionSize(valor), antes);
    EXPECT_EQ(titulos().sectionSize(local), localAntes + 150);
}

TEST_F(BrowserColumnsTest, ColumnsWiderThanTheGridScrollToTheLast)
{
    browser->resize(browser->minimumWidth(), browser->height());
    QApplication::processEvents();
    QScrollBar& barra = *grade().horizontalScrollBar();
    ASSERT_TRUE(barra.isVisible());
    ASSERT_GT(barra.maximum(), 0);
    barra.setValue(barra.maximum());
    QApplication::processEvents();
    const int frete = coluna("FRETE");
    EXPECT_GE(titulos().sectionViewportPosition(frete), 0);
    EXPECT_LE(titulos().sectionViewportPosition(frete) + titulos().sectionSize(frete), grade().viewport()->width());
}


// The printed list ("Imprime") sizes its columns as the grid does, from its own texts: a column
// the user narrowed on screen still prints whole, and the room left goes to the delivery place.
TEST_F(BrowserColumnsTest, ThePrintedListShowsEveryCaptionAndValueWhole)
{
    titulos().resizeSection(coluna("ANO_ORDEM_COMPRA"), 12);
    titulos().resizeSection(coluna("DATA_EMISSAO"), 30);
    const GridPrintData data = TGridPrinter::collect(grade(), browser->windowTitle());
    ASSERT_EQ(data.rows.size(), 1u);
    const report::Document doc = TGridPrinter::document(data);
    ASSERT_EQ(doc.pages.size(), 1u);
    QStringList textos;
    double local = 0;
    double outros = 0;
    for (const report::Item& item : doc.pages.front().items) {
        const auto* t = std::get_if<report::TextRun>(&item);
        if (!t || t->text.isEmpty() || t->text == data.title)
            continue;
        textos << t->text;
        if (t->text == QStringLiteral("Local Entrega"))
            local = t->rectMm.width();
        else if (data.captions.contains(t->text))
            outros = std::max(outros, t->rectMm.width());
    }
    for (const QString& caption : data.captions)
        EXPECT_TRUE(caption.isEmpty() || textos.contains(caption)) << caption.toStdString();
    for (const QString& valor : data.rows.front())
        EXPECT_TRUE(valor.isEmpty() || textos.contains(valor)) << valor.toStdString();
    EXPECT_GT(local, outros);
}

}  // namespace
}  // namespace erp::test
