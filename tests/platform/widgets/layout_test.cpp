// Remembered layouts: a window's place and size and its grids' columns and sort, kept per ERP
// user and window, put back at the next opening, and the grid's defaults back on request.
#include "widgets_fixture.h"

#include "platform/widgets/data_grid.h"
#include "platform/widgets/layout_store.h"
#include "platform/widgets/window_layout.h"
#include "support/context_menu_pick.h"
#include "support/scoped_layouts.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace erp::test {
namespace {

const QString kRestaurar = QStringLiteral("Restaurar layout padrão");

// A window as the module builds one: a grid of the columns A, B and C of 60, 70 and 80 pixels,
// and D, which the window hides; its rows ordered by the window when the grid sorts. The
// layout is restored as it is shown, and kept when it closes.
struct Janela {
    QWidget window;
    DataGrid* grid = nullptr;
    WindowLayout layout{window};
    std::vector<std::pair<int, Qt::SortOrder>> ordens;  // what the window was asked to order by

    struct Options {
        QString name = QStringLiteral("F_Teste");
        bool sorts = true;
        bool fill = false;
        bool extraColumn = false;  // a later version's column N between B and C
    };

    explicit Janela(const Options& o)
    {
        window.setObjectName(o.name);
        window.resize(600, 400);
        auto* area = new QVBoxLayout(&window);  // owned by the window
        grid = new DataGrid(&window);           // likewise
        grid->setObjectName(QStringLiteral("cxGrid"));
        area->addWidget(grid);
        grid->setColumnsFill(o.fill);
        coluna("A", 60);
        coluna("B", 70);
        if (o.extraColumn)
            coluna("N", 90);
        coluna("C", 80);
        coluna("D", 50).visible = false;
        grid->columnsChanged();
        if (o.sorts) {
            grid->onTitleClick = [](int) {};
            grid->onRestoreSort = [this](int column, Qt::SortOrder order) {
                ordens.emplace_back(column, order);
                grid->setSortIndicator(column, order);
            };
        }
        layout.restore();
        window.show();
        QApplication::processEvents();
    }
    ~Janela() { fecha(); }

    GridColumn& coluna(const char* name, int width)
    {
        return addGridColumn(*grid, name, QLatin1String(name), width);
    }

    void fecha()
    {
        if (!window.isVisible())
            return;
        layout.save();
        window.hide();
    }

    QHeaderView& titulos() { return *grid->horizontalHeader(); }
    int indice(const char* name) { return grid->columnIndex(QStringLiteral("col") + QLatin1String(name)); }
    int largura(const char* name) { return titulos().sectionSize(indice(name)); }
    // The columns' names in the order shown, hidden ones included.
    QString ordem()
    {
        QString names;
        for (int visual = 0; visual < titulos().count(); ++visual)
            names += grid->column(titulos().logicalIndex(visual)).fieldName;
        return names;
    }

    // What the user does: B widened to 150, C dragged to the front, the rows ordered by B from
    // the largest (through the window's ordering, as a title click does).
    void arruma()
    {
        titulos().resizeSection(indice("B"), 150);
        titulos().moveSection(titulos().visualIndex(indice("C")), 0);
        grid->setSortIndicator(indice("B"), Qt::DescendingOrder);
    }
};

class LayoutTest : public ::testing::Test {
protected:
    std::unique_ptr<Janela> abre(Janela::Options o = {}) { return std::make_unique<Janela>(o); }

    // The grid's remembered layout as the settings hold it, for the user and window.
    static QVariant lembrado(const QString& key, const QString& user = QStringLiteral("COMPRADOR"),
                             const QString& window = QStringLiteral("F_Teste"))
    {
        return LayoutStore(user, window).value(QStringLiteral("grids/cxGrid/") + key);
    }

    ScopedLayouts layouts{QStringLiteral("COMPRADOR")};
};

struct ReopenCase {
    const char* name;
    const char* user;    // the ERP user at the second opening
    const char* window;  // the window's name at the second opening
    bool restored;
};

std::ostream& operator<<(std::ostream& out, const ReopenCase& c)
{
    return out << c.name;
}

class ReopenTest : public LayoutTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(ReopenTest, TheColumnsAndTheSortComeBackForTheSameUserAndWindowOnly)
{
    const ReopenCase& c = GetParam();
    abre()->arruma();  // closed as it goes

    setLayoutUser(QString::fromLatin1(c.user));
    const auto janela = abre({.name = QString::fromLatin1(c.window)});
    if (c.restored) {
        EXPECT_EQ(janela->largura("B"), 150);
        EXPECT_EQ(janela->ordem(), QStringLiteral("CABD"));
        // Through the window's own ordering, once.
        ASSERT_EQ(janela->ordens.size(), 1u);
        EXPECT_EQ(janela->ordens[0], std::make_pair(janela->indice("B"), Qt::DescendingOrder));
        EXPECT_EQ(janela->grid->sortColumn(), janela->indice("B"));
    } else {
        EXPECT_EQ(janela->largura("B"), 70);
        EXPECT_EQ(janela->ordem(), QStringLiteral("ABCD"));
        EXPECT_TRUE(janela->ordens.empty());
        EXPECT_EQ(janela->grid->sortColumn(), -1);
    }
    EXPECT_EQ(janela->largura("A"), 60);
    // The window's choice of columns stays its own.
    EXPECT_TRUE(janela->grid->isColumnHidden(janela->indice("D")));
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ReopenTest,
    ::testing::Values(ReopenCase{"TheSameUserAndWindow", "COMPRADOR", "F_Teste", true},
                      ReopenCase{"TheSameUserInSmallLetters", "comprador", "F_Teste", true},
                      ReopenCase{"AnotherUser", "APROVADOR", "F_Teste", false},
                      ReopenCase{"AnotherWindow", "COMPRADOR", "F_Outra", false},
                      ReopenCase{"NoUser", "", "F_Teste", false}),
    [](const ::testing::TestParamInfo<ReopenCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, RestaurarLayoutPadraoPutsTheDefaultsBackAndForgetsTheSavedLayout)
{
    abre()->arruma();
    auto janela = abre();
    ASSERT_EQ(janela->ordem(), QStringLiteral("CABD"));
    ASSERT_TRUE(lembrado(QStringLiteral("columns/colB/width")).isValid());

    QAction* restaurar = contextMenuEntry(*janela->grid, kRestaurar);
    ASSERT_NE(restaurar, nullptr);
    // The grid's own entries, the export first.
    const QList<QAction*> entradas = qobject_cast<QMenu*>(restaurar->parent())->actions();
    EXPECT_EQ(entradas.back(), restaurar);
    EXPECT_EQ(entradas.at(entradas.size() - 2)->text(), QStringLiteral("Exportar para planilha…"));
    restaurar->trigger();
    EXPECT_EQ(janela->largura("A"), 60);
    EXPECT_EQ(janela->largura("B"), 70);
    EXPECT_EQ(janela->largura("C"), 80);
    EXPECT_EQ(janela->ordem(), QStringLiteral("ABCD"));
    // The window's own order, through its ordering.
    EXPECT_EQ(janela->ordens.back(), std::make_pair(-1, Qt::AscendingOrder));
    EXPECT_EQ(janela->grid->sortColumn(), -1);
    EXPECT_FALSE(janela->grid->horizontalHeader()->isSortIndicatorShown());
    for (const char* key : {"columns/colB/width", "columns/colC/position", "sort/column"})
        EXPECT_FALSE(lembrado(QString::fromLatin1(key)).isValid()) << key;

    janela.reset();
    janela = abre();
    EXPECT_EQ(janela->largura("B"), 70);
    EXPECT_EQ(janela->ordem(), QStringLiteral("ABCD"));
    EXPECT_EQ(janela->grid->sortColumn(), -1);
}

TEST_F(LayoutTest, ALaterVersionWithAnotherColumnStillFindsTheOthersByName)
{
    abre()->arruma();
    const auto janela = abre({.extraColumn = true});
    // C first as the user left it; N, unknown to the layout, at its own place.
    EXPECT_EQ(janela->ordem(), QStringLiteral("CANBD"));
    EXPECT_EQ(janela->largura("B"), 150);
    EXPECT_EQ(janela->largura("N"), 90);
    EXPECT_EQ(janela->grid->sortColumn(), janela->indice("B"));
}

TEST_F(LayoutTest, OnlyAGridWhoseWindowOrdersItKeepsASort)
{
    abre({.sorts = false})->arruma();
    EXPECT_FALSE(lembrado(QStringLiteral("sort/column")).isValid());
    EXPECT_EQ(lembrado(QStringLiteral("columns/colB/width")).toInt(), 150);

    const auto janela = abre();
    EXPECT_TRUE(janela->ordens.empty());
    EXPECT_EQ(janela->ordem(), QStringLiteral("CABD"));
}

TEST_F(LayoutTest, AGridFillingItsWidthKeepsItsColumnsShares)
{
    {
        const auto janela = abre({.fill = true});
        // B takes as much as A and C together.
        janela->titulos().resizeSection(janela->indice("B"), janela->largura("A") + janela->largura("C"));
    }
    const auto janela = abre({.fill = true});
    const int total = janela->largura("A") + janela->largura("B") + janela->largura("C");
    EXPECT_EQ(total, janela->grid->viewport()->width());
    EXPECT_NEAR(janela->largura("B"), janela->largura("A") + janela->largura("C"), 2);
    EXPECT_NEAR(double(janela->largura("A")) / janela->largura("C"), 60.0 / 80.0, 0.05);
}

enum class Where { AsSaved, AgainstTheRightEdge, Centred, Maximised };

struct PlaceCase {
    const char* name;
    bool resizable;
    QPoint savedPos;  // from the available area's top left corner
    QSize savedSize;
    Where expected;
    QSize expectedSize;
};

std::ostream& operator<<(std::ostream& out, const PlaceCase& c)
{
    return out << c.name;
}

class PlaceTest : public LayoutTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    // A window of 300 by 200 pixels, resizable or not, its layout restored as it is shown.
    struct Aberta {
        QWidget window;
        WindowLayout layout{window};
        explicit Aberta(bool resizable)
        {
            window.setObjectName(QStringLiteral("F_Teste"));
            if (resizable)
                window.resize(300, 200);
            else
                window.setFixedSize(300, 200);
            layout.restore();
            window.show();
            QApplication::processEvents();
        }
    };
};

// The available area is the offscreen platform's one screen; the place saved is the frame's.
TEST_P(PlaceTest, AWindowComesBackWhollyOnAScreenThatIsThere)
{
    const PlaceCase& c = GetParam();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QSize frame;
    {
        // Closed once, then its place and size as a session on other screens left them: the
        // frame's corner at savedPos.
        Aberta antes(c.resizable);
        antes.layout.save();
        const QRect outer = antes.window.frameGeometry();
        const QRect inner = antes.window.geometry();
        frame = outer.size() - inner.size();
        const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                               outer.bottom() - inner.bottom());
        const QRect area(screen.topLeft() + c.savedPos + QPoint(margins.left(), margins.top()), c.savedSize);
        LayoutStore store(QStringLiteral("COMPRADOR"), QStringLiteral("F_Teste"));
        store.setValue(QStringLiteral("geometry"), area);
        store.setValue(QStringLiteral("frameGeometry"), area.marginsAdded(margins));
        store.setValue(QStringLiteral("maximized"), c.expected == Where::Maximised);
    }
    Aberta depois(c.resizable);
    QWidget& window = depois.window;
    if (c.expected == Where::Maximised) {
        EXPECT_TRUE(window.isMaximized());
        return;
    }
    const QSize outer = c.expectedSize + frame;
    QPoint expected = screen.topLeft() + c.savedPos;
    if (c.expected == Where::AgainstTheRightEdge)
        expected.setX(screen.left() + screen.width() - outer.width());
    else if (c.expected == Where::Centred)
        expected = screen.topLeft() + QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    EXPECT_EQ(window.frameGeometry(), QRect(expected, outer));
    EXPECT_TRUE(screen.contains(window.frameGeometry()));

    // Closed again where it is now.
    window.move(window.pos() + QPoint(-10, -10));
    depois.layout.save();
    const LayoutStore store(QStringLiteral("COMPRADOR"), QStringLiteral("F_Teste"));
    EXPECT_EQ(store.value(QStringLiteral("geometry")).toRect(), window.geometry());
    EXPECT_EQ(store.value(QStringLiteral("frameGeometry")).toRect(), window.frameGeometry());
}

// A layout an earlier version kept, by the frame's corner, still brings the window back there;
// the next closing keeps it as this version does.
TEST_F(PlaceTest, APlaceKeptByTheFramesCornerStillComesBack)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint corner = screen.topLeft() + QPoint(60, 50);
    {
        LayoutStore store(QStringLiteral("COMPRADOR"), QStringLiteral("F_Teste"));
        store.setValue(QStringLiteral("pos"), corner);
        store.setValue(QStringLiteral("size"), QSize(400, 250));
    }
    Aberta aberta(true);
    EXPECT_EQ(aberta.window.frameGeometry().topLeft(), corner);
    EXPECT_EQ(aberta.window.size(), QSize(400, 250));
    aberta.layout.save();
    const LayoutStore store(QStringLiteral("COMPRADOR"), QStringLiteral("F_Teste"));
    EXPECT_FALSE(store.value(QStringLiteral("pos")).isValid());
    EXPECT_EQ(store.value(QStringLiteral("geometry")).toRect(), aberta.window.geometry());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PlaceTest,
    ::testing::Values(
        PlaceCase{"OnTheScreenComesBackWithItsSize", true, {50, 40}, {400, 250}, Where::AsSaved, {400, 250}},
        PlaceCase{"AFixedSizeKeepsItsOwnSize", false, {50, 40}, {400, 250}, Where::AsSaved, {300, 200}},
        PlaceCase{"AcrossTheRightEdgeMovesIn", true, {700, 40}, {400, 250}, Where::AgainstTheRightEdge, {400, 250}},
        PlaceCase{"OnADetachedScreenIsCentred", true, {5000, 4000}, {400, 250}, Where::Centred, {400, 250}},
        PlaceCase{"ADetachedFixedSizeIsCentred", false, {-3000, 100}, {400, 250}, Where::Centred, {300, 200}},
        PlaceCase{"MaximisedComesBackMaximised", true, {50, 40}, {400, 250}, Where::Maximised, {}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
