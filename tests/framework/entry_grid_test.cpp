// TCF_EntryGridXE: the buttons follow the main query; names, captions and the grid's preview.
#include "framework/entry_grid.h"
#include "framework/grid_printer.h"
#include "framework/preview_xe.h"
#include "framework_fixture.h"
#include "platform/data/data_source.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

namespace erp {
namespace {

// Tests here drive MainTable through open, post and delete, then read the outcome from the form's
// buttons. The form is new for each test and its table still closed, so a test sets rows and flags
// first and opens afterwards.
class EntryGridTest : public test::FrameworkFixture {
protected:
    void SetUp() override
    {
        // The base connects the session, so it runs before the form and its queries come into
        // being.
        FrameworkFixture::SetUp();
        form = std::make_unique<TCF_EntryGridXE>();
        form->MainTable->setSql(kCities);
        // Names the table behind the query for the tests that delete and post through MainTable.
        form->MainTable->setUpdateTable(QStringLiteral("TAURA_FIN.CIDADE"));
    }

    // Codes run from 9001 and both bounds are included: 2 adds 9001 and 9002, while 0 gives the
    // range 9001 to 9000 and adds nothing. An already open query has to be reopened to show them.
    void addRows(int count) { addCities(9001, 9000 + count); }

    // The lower bound leaves out any city with a code up to 9000, so a test that adds no rows
    // opens an empty set.
    static inline const QString kCities = QStringLiteral(
        "SELECT CODIGO_CIDADE, NOME, UF FROM TAURA_FIN.CIDADE WHERE CODIGO_CIDADE > 9000 ORDER BY CODIGO_CIDADE");

    struct States {
        bool novo, altera, exclui, imprime;
    };
    States buttons() const
    {
        // The order must match the fields of States; all four are bool, so a swap would still
        // compile.
        return {form->btnNovo->isEnabled(), form->btnAltera->isEnabled(), form->btnExclui->isEnabled(),
                form->btnImprime->isEnabled()};
    }
    // The menu items always copy their buttons.
    void expectMenuFollowsButtons() const
    {
        // Each item is compared with its button's present state, not with a fixed value, so the
        // check fits after any step.
        EXPECT_EQ(form->Novo1->isEnabled(), form->btnNovo->isEnabled());
        EXPECT_EQ(form->Altera1->isEnabled(), form->btnAltera->isEnabled());
        EXPECT_EQ(form->Exclui1->isEnabled(), form->btnExclui->isEnabled());
        EXPECT_EQ(form->Imprime1->isEnabled(), form->btnImprime->isEnabled());
    }

    std::unique_ptr<TCF_EntryGridXE> form;
};

// The row count and the two flags are the input; the last four are the states expected after the
// open. Values are given by position.
struct OpenCase {
    const char* name;
    int rows;
    bool notInsert;
    bool notDelete;
    bool novo, altera, exclui, imprime;
};

// EntryGridTest is already a gtest fixture, so only the parameter interface is added to it.
class AtualizaBotoesAfterOpen : public EntryGridTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(AtualizaBotoesAfterOpen, EnablesWhatTheRowsAllow)
{
    const OpenCase& c = GetParam();
    addRows(c.rows);
    // Rows and flags stand before open(), because the buttons are read straight after it with no
    // further refresh.
    form->notInsert = c.notInsert;
    form->notDelete = c.notDelete;
    form->MainTable->open();
    const States s = buttons();
    EXPECT_EQ(s.novo, c.novo);
    EXPECT_EQ(s.altera, c.altera);
    EXPECT_EQ(s.exclui, c.exclui);
    EXPECT_EQ(s.imprime, c.imprime);
    expectMenuFollowsButtons();
}

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits or
// underscores. The cases show notInsert touching btnNovo alone, while the row count decides on
// btnAltera and btnImprime.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtualizaBotoesAfterOpen,
    ::testing::Values(
        OpenCase{"NoRowsLeavesOnlyNovo", 0, false, false, true, false, false, false},
        OpenCase{"RowsEnableEverything", 2, false, false, true, true, true, true},
        // btnExclui keeps the state it had: enabled as created.
        OpenCase{"NotDeleteKeepsExcluiAsCreated", 2, false, true, true, true, true, true},
        OpenCase{"NotInsertWithoutRows", 0, true, false, false, false, false, false},
        OpenCase{"NotInsertWithRows", 2, true, false, false, true, true, true}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(EntryGridTest, DeletingTheLastRowDisablesAgain)
{
    addRows(1);
    form->MainTable->open();
    // Proves the buttons were enabled, so the later checks see a change made by the delete itself,
    // without a reopen.
    ASSERT_TRUE(buttons().altera);
    form->MainTable->deleteRecord();
    const States s = buttons();
    EXPECT_TRUE(s.novo);
    EXPECT_FALSE(s.altera);
    EXPECT_FALSE(s.exclui);
    EXPECT_FALSE(s.imprime);
    expectMenuFollowsButtons();
}

TEST_F(EntryGridTest, PostingAFirstRowEnables)
{
    form->MainTable->open();
    // The empty open must disable the button first; otherwise its enabled state after the post
    // would prove nothing.
    ASSERT_FALSE(buttons().altera);
    form->MainTable->insert();
    // 9001 lies inside the query's range. UF stays unset.
    form->MainTable->fieldByName(QStringLiteral("CODIGO_CIDADE")).setAsInteger(9001);
    form->MainTable->fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Campinas"));
    form->MainTable->post();
    const States s = buttons();
    EXPECT_TRUE(s.altera);
    EXPECT_TRUE(s.exclui);
    EXPECT_TRUE(s.imprime);
    expectMenuFollowsButtons();
}

// Counterpart of the NotDeleteKeepsExcluiAsCreated case: notDelete stops btnExclui from being
// enabled, but an empty open still disables it. The later open with three rows therefore enables
// btnAltera and leaves btnExclui off.
TEST_F(EntryGridTest, NotDeleteKeepsExcluiDisabledAfterAnEmptyOpen)
{
    form->notDelete = true;
    form->MainTable->open();
    ASSERT_FALSE(form->btnExclui->isEnabled());
    // Closed and opened again so that the query runs anew and finds the rows added in between.
    form->MainTable->close();
    addRows(3);
    form->MainTable->open();
    EXPECT_TRUE(form->btnAltera->isEnabled());
    EXPECT_FALSE(form->btnExclui->isEnabled());
    EXPECT_FALSE(form->Exclui1->isEnabled());
}

TEST_F(EntryGridTest, AHiddenButtonKeepsItsState)
{
    form->btnImprime->setVisible(false);
    // Disabled by hand, since the button is created enabled and an untouched state could not be
    // told from a refreshed one. btnAltera below shows that the refresh did run.
    form->btnImprime->setEnabled(false);
    addRows(1);
    form->MainTable->open();
    EXPECT_FALSE(form->btnImprime->isEnabled());
    EXPECT_TRUE(form->btnAltera->isEnabled());
    EXPECT_FALSE(form->Imprime1->isEnabled());
}

// A browser that marks its key after the base's own after-open step.
class TF_Browser : public TCF_EntryGridXE {
public:
    using TCF_EntryGridXE::TCF_EntryGridXE;
    void MainTableAfterOpen(Query& DataSet) override
    {
        // The base's step runs first; the override adds to it and does not replace it.
        TCF_EntryGridXE::MainTableAfterOpen(DataSet);
        // With the code as the only key field, the test below finds NOME left out of the where
        // clause.
        SetFlagKey(DataSet, {QStringLiteral("CODIGO_CIDADE")});
        ++opened;
    }
    // Counts the handler's runs, so that one open can be shown to call it exactly once.
    int opened = 0;
};

TEST_F(EntryGridTest, ADescendantChainsTheAfterOpenHandler)
{
    addRows(1);
    TF_Browser browser;
    browser.MainTable->setSql(kCities);
    browser.MainTable->open();
    EXPECT_EQ(browser.opened, 1);
    EXPECT_TRUE(browser.btnAltera->isEnabled());
    EXPECT_TRUE(browser.MainTable->fieldByName(QStringLiteral("CODIGO_CIDADE")).inKey());
    EXPECT_FALSE(browser.MainTable->fieldByName(QStringLiteral("NOME")).inWhere());
}

TEST_F(EntryGridTest, WindowAndControlsCarryTheirNamesCaptionsAndHints)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("CF_EntryGridXE"));
    EXPECT_EQ(form->size(), QSize(852, 466));
    struct Expected {
        const char* name;
        const char* caption;
        const char* hint;
        bool visible;
    };
    const Expected buttonsExpected[] = {
        {"btnNovo", "&Novo", "Cria um novo registro", true},
        {"btnAltera", "&Altera", "Altera o registro corrente", true},
        {"btnExclui", "&Exclui", "Exclui o registro corrente", true},
        {"btnLocaliza", "&Localiza", "Localiza um registro", true},
        {"btnPesquisa", "&Pesquisa", "Localiza um registro", false},
        {"btnFiltro", "&Filtro", "Filtra os dados", true},
        {"btnImprime", "&Imprime", "Imprime relatório de conferência", true},
        {"btnSair", "&Sair", "Fechar a janela", true},
    };
    for (const Expected& e : buttonsExpected) {
        // The search goes by object name, so finding the button also proves its name. A null stops
        // the test before it is used.
        auto* button = form->findChild<QToolButton*>(QString::fromUtf8(e.name));
        ASSERT_NE(button, nullptr) << e.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(e.caption)) << e.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(e.hint)) << e.name;
        // The accessible name is the caption without its mnemonic mark: "&Novo" gives "Novo".
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(e.caption).remove(u'&')) << e.name;
        // The form is not shown here, so isVisible() would be false for every button;
        // isVisibleTo() tells whether each would appear with the form.
        EXPECT_EQ(button->isVisibleTo(form.get()), e.visible) << e.name;
    }
    EXPECT_FALSE(form->cxButton1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Localizar->isVisible());
    EXPECT_FALSE(form->LimparFiltro->isVisible());
    EXPECT_EQ(form->Altera1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    EXPECT_EQ(form->Exclui1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_EQ(form->Imprime1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_NE(form->findChild<Query*>(QStringLiteral("qryEmpresa")), nullptr);
    EXPECT_TRUE(form->qryEmpresa->sqlText().contains(QStringLiteral("taura.permissao_empresa(codigo_empresa) = 1")));
    EXPECT_EQ(form->dsEmpresa->dataSet(), form->qryEmpresa);
}

TEST_F(EntryGridTest, TheCompanyListHoldsTheCompaniesTheUserMayWorkWith)
{
    const int allowed = fx.company({.razaoSocial = QStringLiteral("Filial Permitida")});
    fx.company({.razaoSocial = QStringLiteral("Filial Alheia"), .allowUser = false});
    form->qryEmpresa->open();
    QStringList names;
    for (form->qryEmpresa->first(); !form->qryEmpresa->eof(); form->qryEmpresa->next())
        names << form->qryEmpresa->fieldByName(QStringLiteral("DESC_EMPRESA_FATURAMENTO")).asString();
    EXPECT_TRUE(names.contains(QStringLiteral("Filial Permitida")));
    EXPECT_FALSE(names.contains(QStringLiteral("Filial Alheia")));
    // The loop above ended past the last row; locate() moves back to the allowed company, whose
    // field is read next.
    ASSERT_TRUE(form->qryEmpresa->locate(QStringLiteral("CODIGO_EMPRESA"), {Variant(std::int64_t(allowed))}));
    // The code is padded to two digits after a blank: 7 would give "( 07) Filial Permitida".
    EXPECT_EQ(form->qryEmpresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
              QStringLiteral("( %1) Filial Permitida").arg(allowed, 2, 10, QChar(u'0')));  // TO_CHAR's sign blank
}

TEST_F(EntryGridTest, SairClosesTheWindow)
{
    form->show();
    // Without a window really on screen, the check after the click would pass for nothing.
    ASSERT_TRUE(form->isVisible());
    form->btnSair->click();
    EXPECT_FALSE(form->isVisible());
}

// Adds a grid of three rows whose middle column is hidden, so that a printed "Oculta" or "x" would
// betray a column that should be skipped.
class GridPrinterTest : public EntryGridTest {
protected:
    void SetUp() override
    {
        EntryGridTest::SetUp();
        model.setHorizontalHeaderLabels({QStringLiteral("Ano"), QStringLiteral("Oculta"), QStringLiteral("Nome")});
        for (int i = 1; i <= 3; ++i)
            model.appendRow({new QStandardItem(QStringLiteral("2025")), new QStandardItem(QStringLiteral("x")),
                             new QStandardItem(QStringLiteral("Ordem %1").arg(i))});
        // The view does not own its model. The model is declared first and so is destroyed after
        // the grid.
        grid.setModel(&model);
        // Done after setModel(), as the header has no sections to hide before that.
        grid.setColumnHidden(1, true);
    }
    QStandardItemModel model;
    QTableView grid;
};

TEST_F(GridPrinterTest, PrintsTheVisibleColumnsOfEveryRowAsListed)
{
    const GridPrintData data = TGridPrinter::collect(grid, QStringLiteral("Compra Direta"));
    EXPECT_EQ(data.captions, (QStringList{QStringLiteral("Ano"), QStringLiteral("Nome")}));
    // Stops here on a wrong count, since rows[2] below would read out of range.
    ASSERT_EQ(data.rows.size(), 3u);
    EXPECT_EQ(data.rows[2], (QStringList{QStringLiteral("2025"), QStringLiteral("Ordem 3")}));
}

TEST_F(GridPrinterTest, ThePreviewOpensMaximisedAndDoesNotBlock)
{
    test::ScriptedModals modals;  // fails the test should anything be shown modally
    TCF_PreviewXE* preview = form->PrintGrid->Preview(grid, QStringLiteral("Compra Direta"));
    ASSERT_NE(preview, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    EXPECT_TRUE(preview->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Compra Direta"));
    EXPECT_EQ(preview->pageCount(), 1);
    // Turns null when the preview is destroyed, where the plain pointer would dangle.
    QPointer<TCF_PreviewXE> alive(preview);
    preview->B_Sair->click();
    QApplication::processEvents();
    // processEvents() alone does not carry out a deleteLater() at this level, so the pending
    // deletions are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the preview frees itself when closed";
}

TEST_F(GridPrinterTest, TheListRepeatsTitleAndCaptionsOnEveryPage)
{
    GridPrintData data = TGridPrinter::collect(grid, QStringLiteral("Compra Direta"));
    // A copy, because assign() must not be given a reference to an element of the vector it
    // replaces.
    const QStringList row = data.rows.front();
    // 80 rows fill two pages of 35 and leave 10 for a third.
    data.rows.assign(80, row);
    const report::Document doc = TGridPrinter::document(data);
    ASSERT_EQ(doc.pages.size(), 3u);  // 175 mm under the title and captions: 35 rows a page
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        QStringList texts;
        // A page may hold items other than text; get_if gives null for those and they are passed
        // over.
        for (const report::Item& item : doc.pages[p].items)
            if (const auto* t = std::get_if<report::TextRun>(&item))
                texts << t->text;
        EXPECT_TRUE(texts.contains(QStringLiteral("Compra Direta")));
        // p counts from zero, so the first page must read "1 / 3".
        EXPECT_TRUE(texts.contains(QStringLiteral("%1 / 3").arg(p + 1)));
        EXPECT_TRUE(texts.contains(QStringLiteral("Ano")));
        EXPECT_FALSE(texts.contains(QStringLiteral("Oculta"))) << "hidden columns do not print";
    }
}

}  // namespace
}  // namespace erp
