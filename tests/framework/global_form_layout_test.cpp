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
#include <QMenu>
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
