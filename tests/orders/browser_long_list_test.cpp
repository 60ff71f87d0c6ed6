// The browser over a result much longer than what it reads at once: once the count is under
// the list, the scroll bar covers the whole result, Ctrl+End and a drag of the scroll bar to its
// end reach the last order (reading what they need under the wait cursor and a progress
// window), and a cancelled reading leaves the list where the user can go on.
#include "orders_fixture.h"

#include "platform/widgets/grid_model.h"
#include "support/scripted_progress.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace erp::test {
namespace {

// More than the list reads at once (100 rows), and more than one step of its reading.
constexpr int kOrdens = 230;

const QString kNumero = QStringLiteral("NUMERO_ORDEM_COMPRA");

class LongListTest : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        for (int i = 0; i < kOrdens; ++i)
            fx.order({.valorTotal = 100.0 + i});
    }

    // The browser with the count under its list; its readings show their window at once.
    void abreContada()
    {
        abre();
        QApplication::processEvents();
        ASSERT_TRUE(browser->lblResumo->text().startsWith(QStringLiteral("%1 ordens").arg(kOrdens)))
            << browser->lblResumo->text().toStdString();
        grade().gridModel().setReadTiming({.windowAfterMs = 0});
    }

    // The last order of the list's search, read by a query of its own.
    std::int64_t ultimaDaBusca()
    {
        Query q(lista().connection());
        q.setSql(lista().sql());
        for (int i = 0; i < q.params().count(); ++i) {
            Param& p = q.params()[i];
            const Param& daLista = lista().paramByName(p.name());
            p.setDataType(daLista.dataType());
            p.setValue(daLista.value());
        }
        q.open();
        q.last();
        EXPECT_EQ(q.recordCount(), kOrdens);
        return q.fieldByName(kNumero).asInteger();
    }

    // The order number the grid shows in a view row (empty while the row is not read).
    QString numeroMostrado(int linha)
    {
        const GridModel& model = grade().gridModel();
        return model.index(linha, grade().columnIndex(kNumero)).data().toString();
    }

    // The last row the grid shows whole or in part.
    int ultimaLinhaVisivel() { return grade().rowAt(grade().viewport()->height() - 1); }

    // Drags the scroll bar's thumb to the bottom of its groove with the mouse and lets it go.
    void arrastaBarraAoFim()
    {
        QScrollBar& barra = *grade().verticalScrollBar();
        ASSERT_TRUE(barra.isVisible());
        QStyleOptionSlider opcao;
        opcao.initFrom(&barra);
        opcao.orientation = Qt::Vertical;
        opcao.minimum = barra.minimum();
        opcao.maximum = barra.maximum();
        opcao.sliderPosition = barra.sliderPosition();
        opcao.sliderValue = barra.value();
        opcao.singleStep = barra.singleStep();
        opcao.pageStep = barra.pageStep();
        opcao.subControls = QStyle::SC_All;
        const QRect polegar = barra.style()->subControlRect(QStyle::CC_ScrollBar, &opcao, QStyle::SC_ScrollBarSlider, &barra);
        const QPoint de = polegar.center();
        const QPoint ate(de.x(), barra.height() + polegar.height());
        QTest::mousePress(&barra, Qt::LeftButton, {}, de);
        for (const QPoint& ponto : {QPoint(de.x(), (de.y() + ate.y()) / 2), ate}) {
            QMouseEvent move(QEvent::MouseMove, ponto, barra.mapToGlobal(ponto), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(&barra, &move);
        }
        QTest::mouseRelease(&barra, Qt::LeftButton, {}, ate);
    }

    struct Chegada {
        const char* nome;
        std::function<void(LongListTest&)> vaiAoFim;
    };
    static std::vector<Chegada> chegadas()
    {
        return {
            {"Ctrl+End", [](LongListTest& t) { QTest::keyClick(&t.grade(), Qt::Key_End, Qt::ControlModifier); }},
            {"a drag of the scroll bar", [](LongListTest& t) { t.arrastaBarraAoFim(); }},
        };
    }
};

TEST_F(LongListTest, TheScrollBarCoversTheWholeResultOnceCounted)
{
    abre();
    EXPECT_LT(lista().recordCount(), kOrdens);
    QApplication::processEvents();
    const QScrollBar& barra = *grade().verticalScrollBar();
    EXPECT_EQ(grade().gridModel().rowCount(), kOrdens);
    EXPECT_EQ(barra.maximum() + barra.pageStep(), kOrdens);
    // Counting reads nothing more.
    EXPECT_LT(lista().recordCount(), kOrdens);
}

TEST_F(LongListTest, CtrlEndAndADragToTheEndReachTheLastOrder)
{
    for (const Chegada& chegada : chegadas()) {
        SCOPED_TRACE(chegada.nome);
        ScriptedProgress progresso;
        bool esperaSempre = true;
        progresso.cancelWhen([&](qint64, const QString&) {
            const QCursor* cursor = QApplication::overrideCursor();
            esperaSempre = esperaSempre && cursor && cursor->shape() == Qt::WaitCursor;
            return false;
        });
        abreContada();
        const std::int64_t ultima = ultimaDaBusca();

        chegada.vaiAoFim(*this);
        QApplication::processEvents();
        EXPECT_EQ(lista().recordCount(), kOrdens);
        EXPECT_EQ(ultimaLinhaVisivel(), kOrdens - 1);
        EXPECT_EQ(numeroMostrado(kOrdens - 1), QString::number(ultima));
        EXPECT_EQ(progresso.started(), 1);
        EXPECT_GE(progresso.reports(), 1);
        EXPECT_TRUE(esperaSempre);
        EXPECT_FALSE(progresso.open());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST_F(LongListTest, CtrlEndMakesTheLastOrderTheCurrentOne)
{
    ScriptedProgress progresso;
    abreContada();
    const std::int64_t ultima = ultimaDaBusca();
    QTest::keyClick(&grade(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(lista().recNo(), kOrdens);
    EXPECT_EQ(lista().fieldByName(kNumero).asInteger(), ultima);
    EXPECT_EQ(grade().currentIndex().row(), kOrdens - 1);
}

TEST_F(LongListTest, ACancelledReadingLeavesTheListUsable)
{
    for (const Chegada& chegada : chegadas()) {
        SCOPED_TRACE(chegada.nome);
        ScriptedProgress progresso;
        progresso.cancelWhen([](qint64, const QString&) { return true; });
        abreContada();
        const std::int64_t ultima = ultimaDaBusca();
        const int lidas = lista().recordCount();
        const std::int64_t primeira = lista().fieldByName(kNumero).asInteger();

        chegada.vaiAoFim(*this);
        QApplication::processEvents();
        EXPECT_TRUE(progresso.wasCancelled());
        EXPECT_FALSE(progresso.open());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(lista().recordCount(), lidas);
        // One window, cancelled once; the grid shows the rows read and its current row is the
        // query's.
        EXPECT_EQ(progresso.started(), 1);
        EXPECT_LE(grade().rowAt(0), lidas - 1);
        EXPECT_LE(ultimaLinhaVisivel(), lidas);
        EXPECT_EQ(lista().fieldByName(kNumero).asInteger(), primeira);
        EXPECT_EQ(grade().currentIndex().row(), lista().recNo() - 1);

        // The keys go on moving the query, and a later reading reaches the end.
        QTest::keyClick(&grade(), Qt::Key_Down);
        EXPECT_EQ(lista().recNo(), 2);
        EXPECT_EQ(grade().currentIndex().row(), 1);
        progresso.cancelWhen({});
        QTest::keyClick(&grade(), Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(lista().fieldByName(kNumero).asInteger(), ultima);
        EXPECT_EQ(numeroMostrado(kOrdens - 1), QString::number(ultima));
        EXPECT_TRUE(boxes.shown().empty());
    }
}

// Orders deleted elsewhere after the count: the list ends at the result's last order.
TEST_F(LongListTest, AResultShorterThanItsCountEndsAtItsLastOrder)
{
    ScriptedProgress progresso;
    abreContada();
    const std::int64_t apagada = ultimaDaBusca();
    exec(QStringLiteral("DELETE FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %1").arg(apagada));
    const std::int64_t ultima = [&] {
        Query q(lista().connection());
        q.setSql(QStringLiteral("SELECT MIN(NUMERO_ORDEM_COMPRA) N FROM TAURA_MAT.ORDEM_COMPRA"));
        q.open();
        return q.field(0).asInteger();
    }();
    ASSERT_NE(ultima, apagada);

    QTest::keyClick(&grade(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(grade().gridModel().rowCount(), kOrdens - 1);
    EXPECT_EQ(lista().recordCount(), kOrdens - 1);
    EXPECT_EQ(lista().fieldByName(kNumero).asInteger(), ultima);
    EXPECT_EQ(grade().currentIndex().row(), kOrdens - 2);
    EXPECT_EQ(numeroMostrado(kOrdens - 2), QString::number(ultima));
}

}  // namespace
}  // namespace erp::test
