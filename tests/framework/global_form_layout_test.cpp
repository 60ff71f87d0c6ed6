// The base form brings a window back as its user closed it: the place and the grid's columns,
// restored at the first showing and kept at the closing, also when the module ends with the
// window still open; a window kept inside another has a layout of its own.
#include "framework/global_form.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/layout_store.h"
#include "support/context_menu_pick.h"
#include "support/scoped_layouts.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QMargins>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace erp {
namespace {

// A window of the module with a grid of two columns, "Código" and "Nome".
class TF_Janela : public TCF_Global_FormXE {
public:
    explicit TF_Janela(QWidget* owner = nullptr, const QString& name = QStringLiteral("F_Janela"))
        : TCF_Global_FormXE(owner)
    {
        setObjectName(name);
        auto* area = new QVBoxLayout(ClientArea);  // owned by the client area
        grid = new DataGrid(ClientArea);           // likewise
        grid->setObjectName(QStringLiteral("cxGrid"));
        area->addWidget(grid);
        for (const char* field : {"CODIGO", "NOME"}) {
            GridColumn c;
            c.fieldName = QLatin1String(field);
            c.name = QStringLiteral("cxGrid") + c.fieldName;
            c.width = 80;
            grid->addColumn(std::move(c));
        }
    }

    int largura(int column) const { return grid->horizontalHeader()->sectionSize(column); }

    DataGrid* grid = nullptr;
};

void mostra(QWidget& window)
{
    window.show();
    QApplication::processEvents();
}

enum class Fim { Fechada, DestruidaAberta };

struct Case {
    const char* name;
    Fim fim;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

class BaseFormLayoutTest : public ::testing::TestWithParam<Case> {
protected:
    test::ScopedLayouts layouts;
};

TEST_P(BaseFormLayoutTest, TheNextOpeningFindsThePlaceAndTheColumnsAsTheUserLeftThem)
{
    auto janela = std::make_unique<TF_Janela>();
    mostra(*janela);
    janela->move(janela->pos() + QPoint(-20, 12));
    const QPoint lugar = janela->pos();
    janela->grid->horizontalHeader()->resizeSection(1, 140);
    if (GetParam().fim == Fim::Fechada)
        janela->close();
    janela.reset();

    janela = std::make_unique<TF_Janela>();
    mostra(*janela);
    EXPECT_EQ(janela->pos(), lugar);
    EXPECT_EQ(janela->largura(1), 140);
    EXPECT_EQ(janela->largura(0), 80);
    // The base's size: the window is not the user's to resize.
    EXPECT_EQ(janela->size(), QSize(615, 335));
}

INSTANTIATE_TEST_SUITE_P(Closings, BaseFormLayoutTest,
                         ::testing::Values(Case{"ClosedByTheUser", Fim::Fechada},
                                           Case{"StillOpenWhenTheModuleEnds", Fim::DestruidaAberta}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A window its user may resize, as the browser and the editor are.
class TF_JanelaRedimensionavel : public TF_Janela {
public:
    TF_JanelaRedimensionavel() : TF_Janela(nullptr, QStringLiteral("F_JanelaRedimensionavel"))
    {
        setMinimumSize(400, 300);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
};

// A window whose grid shares its width among its columns, as the editor's do.
class TF_JanelaGradeCheia : public TF_Janela {
public:
    TF_JanelaGradeCheia() : TF_Janela(nullptr, QStringLiteral("F_JanelaGradeCheia")) { grid->setColumnsFill(true); }
};

// The user drags the right border of a column's title by dx pixels.
void arrastaBorda(QHeaderView& titulos, int column, int dx)
{
    const QPoint borda(titulos.sectionViewportPosition(column) + titulos.sectionSize(column) - 1, titulos.height() / 2);
    QTest::mousePress(titulos.viewport(), Qt::LeftButton, {}, borda);
    QTest::mouseMove(titulos.viewport(), borda + QPoint(dx, 0));
    QTest::mouseRelease(titulos.viewport(), Qt::LeftButton, {}, borda + QPoint(dx, 0));
}

struct ReopenCase {
    const char* name;
    std::unique_ptr<TF_Janela> (*cria)();
    QPoint deslocamento;  // the user's move after the first showing
    QSize tamanho;        // the user's size; empty: the window's own
};

std::ostream& operator<<(std::ostream& out, const ReopenCase& c)
{
    return out << c.name;
}

class TenReopeningsTest : public ::testing::TestWithParam<ReopenCase> {
protected:
    test::ScopedLayouts layouts;
};

// Each closing keeps what the last opening restored: ten in a row leave the window where its
// user put it, its frame and all, and the columns as he left them.
TEST_P(TenReopeningsTest, AWindowReopenedTenTimesIsWhereItsUserLeftIt)
{
    const ReopenCase& c = GetParam();
    auto janela = c.cria();
    mostra(*janela);
    janela->move(janela->pos() + c.deslocamento);
    if (c.tamanho.isValid())
        janela->resize(c.tamanho);
    arrastaBorda(*janela->grid->horizontalHeader(), 0, -23);
    arrastaBorda(*janela->grid->horizontalHeader(), 1, 53);
    QApplication::processEvents();
    const int larguras[] = {janela->largura(0), janela->largura(1)};
    if (!janela->grid->columnsFill()) {
        EXPECT_EQ(larguras[0], 57);
        EXPECT_EQ(larguras[1], 133);
    }
    const QRect moldura = janela->frameGeometry();
    const QRect area = janela->geometry();
    janela->close();
    janela.reset();

    for (int vez = 1; vez <= 10; ++vez) {
        janela = c.cria();
        mostra(*janela);
        EXPECT_EQ(janela->frameGeometry(), moldura) << "opening " << vez;
        EXPECT_EQ(janela->geometry(), area) << "opening " << vez;
        EXPECT_EQ(janela->largura(0), larguras[0]) << "opening " << vez;
        EXPECT_EQ(janela->largura(1), larguras[1]) << "opening " << vez;
        janela->close();
        janela.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TenReopeningsTest,
    ::testing::Values(ReopenCase{"FixedSize", [] { return std::make_unique<TF_Janela>(); }, QPoint(-40, 30), QSize()},
                      ReopenCase{"Resizable", []() -> std::unique_ptr<TF_Janela> {
                                     return std::make_unique<TF_JanelaRedimensionavel>();
                                 },
                                 QPoint(-25, -15), QSize(660, 400)},
                      ReopenCase{"GridFillingItsWidth", []() -> std::unique_ptr<TF_Janela> {
                                     return std::make_unique<TF_JanelaGradeCheia>();
                                 },
                                 QPoint(10, 20), QSize()}),
    [](const ::testing::TestParamInfo<ReopenCase>& info) { return std::string(info.param.name); });

// Under a window manager the frame is a title bar of 20 px and a border of 1: the window comes
// back with its own area where it was, whatever frame this platform draws around it.
TEST(BaseFormLayout, AWindowLeftUnderATitleBarComesBackWithItsAreaWhereItWas)
{
    test::ScopedLayouts layouts;
    const QRect area(140, 160, 615, 335);
    {
        LayoutStore store(layoutUser(), QStringLiteral("F_Janela"));
        store.setValue(QStringLiteral("geometry"), area);
        store.setValue(QStringLiteral("frameGeometry"), area.marginsAdded(QMargins(1, 20, 1, 1)));
    }
    TF_Janela janela;
    mostra(janela);
    EXPECT_EQ(janela.geometry(), area);
}

TEST(BaseFormLayout, AWindowKeptInsideAnotherHasALayoutOfItsOwn)
{
    test::ScopedLayouts layouts;
    TF_Janela dono;
    auto* editor = new TF_Janela(&dono, QStringLiteral("F_Editor"));  // owned by its owner, as editors are
    mostra(dono);
    mostra(*editor);
    editor->grid->horizontalHeader()->resizeSection(1, 150);
    editor->close();
    dono.close();

    const LayoutStore doDono(layoutUser(), QStringLiteral("F_Janela"));
    const LayoutStore doEditor(layoutUser(), QStringLiteral("F_Editor"));
    EXPECT_EQ(doDono.value(QStringLiteral("grids/cxGrid/columns/cxGridNOME/width")).toInt(), 80);
    EXPECT_EQ(doEditor.value(QStringLiteral("grids/cxGrid/columns/cxGridNOME/width")).toInt(), 150);
    QAction* restaurar = test::contextMenuEntry(*editor->grid, QStringLiteral("Restaurar layout padrão"));
    ASSERT_NE(restaurar, nullptr);
    int vezes = 0;
    for (const QAction* entrada : qobject_cast<QMenu*>(restaurar->parent())->actions())
        vezes += entrada->text() == restaurar->text() ? 1 : 0;
    EXPECT_EQ(vezes, 1);
}

}  // namespace
}  // namespace erp
