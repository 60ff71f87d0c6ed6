/*
 * Tests the data grid against a real query on a four-row table: what it shows, how it edits, and
 * how its current row and the query's current record follow each other. SetUp ties query, data
 * source and grid together but adds no columns; each test adds its own and then shows the window
 * if it needs layout, focus or mouse input. Edits made through the grid are checked in the query's
 * fields and state, and moves in the query are checked in the grid. Boxes an edit should raise are
 * scripted beforehand.
 */
#include "widgets_fixture.h"

#include "platform/core/errors.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_band_header.h"
#include "platform/widgets/key_preview.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

namespace erp::test {
namespace {

class GridTest : public WidgetsFixture {
protected:
    void SetUp() override
    {
        WidgetsFixture::SetUp();
        exec("CREATE TABLE ORDEM (ANO NUMBER(4), NUMERO NUMBER(8), SITUACAO VARCHAR2(30), "
             "VALOR NUMBER(14,2), SELECIONADO VARCHAR2(1), FORMA VARCHAR2(10))");
        // Only the third row is of 2023, so grouping by year has to change the order, and its
        // FORMA is NULL.
        const char* rows[] = {
            "2024, 1, 'Pendente', 1500.5, '0', 'Impresso'",
            "2024, 2, 'Aprovado', 20, '1', 'E-Mail'",
            "2023, 3, 'Pendente', 0.25, '0', NULL",
            "2024, 4, 'Aprovado', 1000000, '0', 'Web'",
        };
        for (const char* r : rows)
            exec(QStringLiteral("INSERT INTO ORDEM VALUES (%1)").arg(QString::fromUtf8(r)));
        // Sorted by NUMERO, so without grouping the order n stands in view row n - 1 and is record
        // n of the query.
        q = openQuery("SELECT ANO, NUMERO, SITUACAO, VALOR, SELECIONADO, FORMA FROM ORDEM ORDER BY NUMERO");
        source.setDataSet(q.get());
        grid = new DataGrid(&window);  // owned by the window
        grid->setObjectName(QStringLiteral("cxGridPrincipal"));
        layout->addWidget(grid);
        grid->setDataSource(&source);
    }

    GridColumn& add(const char* field, const char* caption)
    {
        return addGridColumn(*grid, field, QString::fromUtf8(caption));
    }

    // Returns the column so that a test can go on to set immediatePost or a validate handler on
    // it.
    GridColumn& addTick()
    {
        GridColumn& c = add("SELECIONADO", "");
        c.kind = GridColumn::Kind::CheckBox;
        c.checkedValue = QStringLiteral("1");
        c.uncheckedValue = QStringLiteral("0");
        return c;
    }

    // Reads the display text, with formats applied, from the model; the window need not be shown.
    QString text(int row, int column) const
    {
        return grid->model()->index(row, column).data().toString();
    }

    // Clicks the check box of a cell as the user would.
    void clickTick(int row, int column)
    {
        // The click lands at the centre of the cell in viewport coordinates, so the callers show
        // the window first to have the grid laid out.
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    std::unique_ptr<Query> q;
    DataSource source;
    DataGrid* grid = nullptr;
};

TEST_F(GridTest, ShowsTheQueryRowsWithCaptionsAndFormats)
{
    add("ANO", "Ano");
    add("SITUACAO", "Situação");
    GridColumn& valor = add("VALOR", "Valor Total");
    // The comma and point in the format are placeholders for the Brazilian separators: 1500.5
    // shows as 1.500,50.
    valor.displayFormat = QStringLiteral("###,###,##0.00");
    grid->columnsChanged();
    ASSERT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Situação"));
    EXPECT_EQ(text(0, 1), QStringLiteral("Pendente"));
    EXPECT_EQ(text(0, 2), QStringLiteral("1.500,50"));
    EXPECT_EQ(text(2, 2), QStringLiteral("0,25"));
    EXPECT_EQ(text(3, 2), QStringLiteral("1.000.000,00"));
    const int align = grid->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt();
    EXPECT_TRUE(align & Qt::AlignRight);
    // Closing the query has to empty the grid as well, leaving no rows that point at data no
    // longer there.
    q->close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(GridTest, ColumnsCanBeHiddenReadOnlyAndFillTheWidth)
{
    add("ANO", "Ano").width = 40;
    GridColumn& numero = add("NUMERO", "Número");
    numero.width = 120;
    numero.readOnly = true;
    add("SITUACAO", "").visible = false;
    grid->setColumnsFill(true);
    grid->columnsChanged();
    showWindow();
    EXPECT_TRUE(grid->isColumnHidden(2));
    const int w0 = grid->columnWidth(0);
    const int w1 = grid->columnWidth(1);
    // The hidden third column takes no share, so the two visible ones must fill the viewport
    // exactly.
    EXPECT_EQ(w0 + w1, grid->viewport()->width());
    // The set widths 40 and 120 survive as a ratio of 1 to 3. As both add up to the viewport
    // width, the difference is that width minus 4 * w0, and 3 leaves room for whole-pixel
    // rounding.
    EXPECT_NEAR(w1, 3 * w0, 3);
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    // The grid's own setting overrides the column that was editable a moment ago.
    grid->setReadOnly(true);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
}

// Two "Usuário"/"Data" pairs could not be told apart: the grid had no band captions over groups
// of columns.
TEST_F(GridTest, BandsPutACaptionOverTheirColumns)
{
    add("ANO", "Ano");
    add("NUMERO", "Número");
    // Measured before a column has a band, to prove later that the band captions add height.
    const int plainHeight = grid->horizontalHeader()->sizeHint().height();
    add("SITUACAO", "Situação").band = QStringLiteral("Criação");
    add("VALOR", "Valor").band = QStringLiteral("Criação");
    add("FORMA", "Forma").band = QStringLiteral("Aprovação");
    grid->columnsChanged();
    showWindow();

    auto* header = dynamic_cast<GridBandHeader*>(grid->horizontalHeader());
    ASSERT_NE(header, nullptr);
    EXPECT_GT(header->sizeHint().height(), plainHeight);
    EXPECT_TRUE(header->bandRect(0).isEmpty()) << "a column without a band has none";
    const QRect criacao = header->bandRect(2);
    EXPECT_EQ(header->bandRect(3), criacao) << "one band over both of its columns";
    EXPECT_EQ(criacao.left(), header->sectionViewportPosition(2));
    // QRect::right() is the last pixel inside the rectangle, so one is added to compare it with
    // the end of the section.
    EXPECT_EQ(criacao.right() + 1, header->sectionViewportPosition(3) + header->sectionSize(3));
    const QRect aprovacao = header->bandRect(4);
    EXPECT_EQ(aprovacao.left(), criacao.right() + 1);
    EXPECT_EQ(aprovacao.width(), header->sectionSize(4));
    // A column moved between the two splits the band in two.
    header->moveSection(header->visualIndex(4), header->visualIndex(3));
    // Confirms the move first: the band test below means something only if Forma now stands
    // between Situação and Valor.
    ASSERT_EQ(header->visualIndex(4), header->visualIndex(2) + 1);
    EXPECT_NE(header->bandRect(2), header->bandRect(3));
    // Renders the header, so the painting code also runs with a split band.
    EXPECT_FALSE(header->grab().isNull());
}

// The current row stays marked when the grid does not have the focus.
TEST_F(GridTest, TheCurrentRowIsMarkedWithoutTheFocus)
{
    add("NUMERO", "Número");
    // Many styles use a paler highlight for a window or widget that is not active; the grid must
    // give both states the same colour.
    EXPECT_EQ(grid->palette().color(QPalette::Inactive, QPalette::Highlight),
              grid->palette().color(QPalette::Active, QPalette::Highlight));
    showWindow();
    q->setRecNo(2);
    // Record numbers start at 1 and view rows at 0, so record 2 is row 1.
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, QModelIndex()));
}

TEST_F(GridTest, TheCurrentRowFollowsTheQueryAndTheQueryTheGrid)
{
    add("NUMERO", "Número");
    showWindow();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    q->next();
    q->next();
    // Two steps from record 1 reach record 3, which is row 2.
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // Now the other way round: choosing a row in the grid has to move the query.
    grid->setCurrentIndex(grid->model()->index(3, 0));
    EXPECT_EQ(q->recNo(), 4);
    EXPECT_EQ(q->fieldByName("NUMERO").asInteger(), 4);
    q->first();
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(GridTest, AQueryReadOnDemandShowsItsFirstRowSetAndReadsMoreAsTheGridScrolls)
{
    // With the four rows of SetUp this makes 300, numbered without gaps, so order n stays in view
    // row n - 1.
    for (int n = 5; n <= 300; ++n)
        exec(QStringLiteral("INSERT INTO ORDEM VALUES (2025, %1, 'Pendente', %1, '0', NULL)").arg(n));
    // The query is closed while the fetch mode changes, so that the rows already read are dropped
    // and reading starts again with 40.
    q->close();
    q->setFetchMode(Query::FetchMode::OnDemand, 40);
    q->open();
    add("NUMERO", "Número");
    showWindow();
    EXPECT_EQ(grid->model()->rowCount(), 40);
    EXPECT_TRUE(grid->model()->canFetchMore(QModelIndex()));

    grid->scrollToBottom();  // the view asks for the next row set at its end
    QApplication::processEvents();
    // Only more than 40 is required, since how many row sets the view asks for depends on its
    // layout; what must hold is that model and query agree on the count.
    EXPECT_GT(grid->model()->rowCount(), 40);
    EXPECT_EQ(grid->model()->rowCount(), q->recordCount());

    // A move in the query past the rows read reads them and the grid follows.
    q->setRecNo(250);
    EXPECT_EQ(grid->model()->rowCount(), q->recordCount());
    EXPECT_EQ(grid->currentIndex().row(), 249);
    EXPECT_EQ(text(249, 0), QStringLiteral("250"));
    q->last();
    // Going to the last record forces all rows to be read, after which the model must no longer
    // offer to fetch.
    EXPECT_EQ(grid->model()->rowCount(), 300);
    EXPECT_FALSE(grid->model()->canFetchMore(QModelIndex()));
}

TEST_F(GridTest, TheGridGoesBackWhenTheQueryCannotLeaveItsRow)
{
    add("NUMERO", "Número");
    showWindow();
    // Leaving an edited row posts it first. Aborting the post keeps the query on its record,
    // silently, without an error box.
    q->beforePost = [](Query&) { abortAction(); };
    q->edit();
    q->fieldByName("SITUACAO").setAsString(QStringLiteral("mudada"));
    grid->setCurrentIndex(grid->model()->index(2, 0));
    // Lets the grid finish any step it has left to the event loop before the two positions are
    // compared.
    QApplication::processEvents();
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(GridTest, TickingACheckBoxWritesTheCheckedValue)
{
    addTick();
    add("NUMERO", "Número");
    showWindow();
    EXPECT_EQ(grid->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    clickTick(2, 0);
    // One click does three things: it moves the query to the clicked row, puts it into edit and
    // writes the checked value.
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_EQ(q->fieldByName("SELECIONADO").asString(), QStringLiteral("1"));
    EXPECT_EQ(grid->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The second click falls into the edit that is still open and switches the value back to the
    // unchecked one.
    clickTick(2, 0);
    EXPECT_EQ(q->fieldByName("SELECIONADO").asString(), QStringLiteral("0"));
}

TEST_F(GridTest, AnImmediatePostColumnPostsTheTick)
{
    addTick().immediatePost = true;
    showWindow();
    clickTick(0, 0);
    // With immediatePost the edit is already closed again after the click; without it the query
    // would stay in Edit, as in the test above.
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(q->rowValue(0, q->fieldByName("SELECIONADO").index()).toString(), QStringLiteral("1"));
    EXPECT_EQ(q->pendingCount(), 1);
}

TEST_F(GridTest, TheValidateEventRefusesAValueWithItsText)
{
    GridColumn& tick = addTick();
    tick.immediatePost = true;
    QList<Variant> seen;
    // The handler sees the new value before it is accepted, and sets error to refuse it. It reads
    // SITUACAO from the query's current record, so the query must already be on the clicked row;
    // otherwise the click on row 3 would be judged by the first order.
    tick.onValidate = [&](GridColumn&, GridValidation& v) {
        seen << v.displayValue;
        if (v.displayValue.toString() == QLatin1String("1") &&
            q->fieldByName("SITUACAO").asString() == QLatin1String("Pendente")) {
            v.error = true;
            v.errorText = QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Situação Pendente.");
        }
    };
    showWindow();
    boxes.expect(MsgResult::Ok, QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Situação Pendente."));
    clickTick(0, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
    EXPECT_EQ(q->state(), DataSetState::Browse);
    // After the refusal the field, the query state and the tick drawn in the cell must all be back
    // at their old values.
    EXPECT_EQ(q->fieldByName("SELECIONADO").asString(), QStringLiteral("0"));
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    clickTick(3, 0);  // "Aprovado": accepted
    EXPECT_EQ(q->fieldByName("SELECIONADO").asString(), QStringLiteral("1"));
    // One call per click, the refused one included.
    EXPECT_EQ(seen, (QList<Variant>{Variant("1"), Variant("1")}));
}

TEST_F(GridTest, ARefusedPostDropsTheGridsEdit)
{
    addTick().immediatePost = true;
    // Refuses each post without a message. The grid opened this edit itself for the tick, so it
    // also has to cancel it rather than leave the query in Edit with a value that cannot be
    // posted.
    q->beforePost = [](Query&) { abortAction(); };
    showWindow();
    clickTick(0, 0);
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(q->fieldByName("SELECIONADO").asString(), QStringLiteral("0"));
}

TEST_F(GridTest, TextAndPickListCellsWriteTheirFields)
{
    GridColumn& valor = add("VALOR", "Valor");
    valor.displayFormat = QStringLiteral("#,0.00");
    GridColumn& forma = add("FORMA", "Formato Envio");
    forma.kind = GridColumn::Kind::PickList;
    forma.pickList = QStringList{QStringLiteral("Impresso"), QStringLiteral("E-Mail"), QStringLiteral("Web")};
    forma.immediatePost = true;
    showWindow();
    // The editor gets the plain number, without the decimals of the display format.
    EXPECT_EQ(grid->model()->index(1, 0).data(Qt::EditRole).toString(), QStringLiteral("20"));
    // Typed text uses the decimal comma: "2,5" is stored as 2.5 and shown as 2,50.
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(1, 0), QStringLiteral("2,5")));
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").asFloat(), 2.5);
    EXPECT_EQ(text(1, 0), QStringLiteral("2,50"));
    boxes.expect(MsgResult::Ok, QStringLiteral("não é um valor numérico válido"));
    // Text that is no number raises the scripted box, makes setData return false and leaves the
    // 2.5 in the field.
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(1, 0), QStringLiteral("dois")));
    EXPECT_DOUBLE_EQ(q->fieldByName("VALOR").asFloat(), 2.5);

    grid->setCurrentIndex(grid->model()->index(2, 1));
    grid->edit(grid->currentIndex());
    // The combo box is found as a child of the grid only because edit has just opened it for the
    // pick-list cell.
    auto* editor = grid->findChild<QComboBox*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), 3);
    // Index 2 is Web; Return then commits the choice, and immediatePost posts it.
    editor->setCurrentIndex(2);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits an editor's data once the key is handled
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(q->fieldByName("FORMA").asString(), QStringLiteral("Web"));
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

TEST_F(GridTest, FooterShowsTheFormattedSumsAndFollowsChanges)
{
    add("NUMERO", "Número");
    GridColumn& valor = add("VALOR", "Valor");
    valor.footerSum = true;
    valor.footerFormat = QStringLiteral("###,###,##0.00");
    grid->setFooterVisible(true);
    showWindow();
    // A column without footerSum has an empty footer cell.
    EXPECT_EQ(grid->footerText(0), QString());
    // 1500.5 + 20 + 0.25 + 1000000 = 1001520.75.
    EXPECT_EQ(grid->footerText(1), QStringLiteral("1.001.520,75"));
    q->edit();
    q->fieldByName("VALOR").setAsFloat(0.5);
    // The sum follows the field before the record is posted: 0.5 in place of 1500.5 takes off
    // 1500.
    EXPECT_EQ(grid->footerText(1), QStringLiteral("1.000.020,75"));
    // Deletes the first record while it is still being edited, so the 0.5 leaves the sum as well.
    q->deleteRecord();
    EXPECT_EQ(grid->footerText(1), QStringLiteral("1.000.020,25"));
    const QWidget* footer = grid->findChild<QWidget*>(QStringLiteral("footer"));
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    // The footer must start at or below the lower edge of the viewport, so that it covers no rows.
    EXPECT_GE(footer->geometry().top(), grid->viewport()->geometry().bottom());
}

TEST_F(GridTest, GroupingShowsAGroupRowPerValueAndKeepsTheCurrentRow)
{
    add("NUMERO", "Número");
    add("ANO", "Ano");
    add("SITUACAO", "Situação");
    // The order of the fields gives the levels: year outside, situation inside.
    grid->setGroupFields({QStringLiteral("ANO"), QStringLiteral("SITUACAO")});
    EXPECT_EQ(grid->model()->rowCount(), 2);  // collapsed: one row per year
    // Groups are sorted by value, so 2023 comes first although its only order is the third in the
    // query.
    EXPECT_EQ(text(0, 0), QStringLiteral("Ano : 2023"));
    EXPECT_EQ(text(1, 0), QStringLiteral("Ano : 2024"));
    grid->expandAll();
    // 2023 > Pendente > 3; 2024 > Aprovado > 2, 4; 2024 > Pendente > 1
    const QStringList expected{QStringLiteral("Ano : 2023"), QStringLiteral("Situação : Pendente"), QStringLiteral("3"),
                               QStringLiteral("Ano : 2024"), QStringLiteral("Situação : Aprovado"), QStringLiteral("2"),
                               QStringLiteral("4"),          QStringLiteral("Situação : Pendente"), QStringLiteral("1")};
    QStringList shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        shown << text(r, 0);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(grid->rowSpan(0, 0), 1);
    // A group row is one cell across all three columns.
    EXPECT_EQ(grid->columnSpan(0, 0), 3);
    showWindow();
    q->locate(QStringLiteral("NUMERO"), {Variant(std::int32_t{4})});
    // NUMERO 4 is entry 6 of the list above, because the group rows count as view rows.
    EXPECT_EQ(grid->currentIndex().row(), 6);
    grid->setCurrentIndex(grid->model()->index(2, 0));
    EXPECT_EQ(q->fieldByName("NUMERO").asInteger(), 3);
    grid->setCurrentIndex(grid->model()->index(3, 0));  // a group row: the query stays
    EXPECT_EQ(q->fieldByName("NUMERO").asInteger(), 3);
    grid->collapseAll();
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

TEST_F(GridTest, DoubleClickOnARowRunsTheHandlerOnThatRow)
{
    // Read-only, so that the double click has no cell editor to open.
    add("NUMERO", "Número").readOnly = true;
    QList<qint64> opened;
    grid->onDblClick = [&] { opened << q->fieldByName("NUMERO").asInteger(); };
    showWindow();
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // Exactly one call, with the query already on the row that was clicked: view row 1 holds order
    // 2.
    EXPECT_EQ(opened, QList<qint64>{2});
}

TEST_F(GridTest, EnterInTheGridIsLeftToTheGrid)
{
    add("NUMERO", "Número");
    // A second field gives Enter somewhere to go, so the focus staying on the grid proves that the
    // navigation left the key alone.
    QLineEdit after(&window);
    layout->addWidget(&after);
    KeyPreview preview(window, [this](QKeyEvent& key, QWidget*) { return enterNavigation(window, key); });
    showWindow();
    focus(*grid);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_TRUE(takesEnterKey(grid));
}

TEST_F(GridTest, WindowsReadTheRowsThroughTheGrid)
{
    add("NUMERO", "Número");
    EXPECT_EQ(grid->dataRowCount(), 4);
    // SELECIONADO has no column in this grid, so the value comes from the query's fields; a name
    // the query does not have throws.
    EXPECT_EQ(grid->cellValue(1, QStringLiteral("SELECIONADO")).toString(), QStringLiteral("1"));
    EXPECT_THROW(grid->cellValue(1, QStringLiteral("NADA")), Error);
}

}  // namespace
}  // namespace erp::test
