#include "widgets_fixture.h"

#include "platform/core/datetime.h"
#include "platform/widgets/context_menu.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_export.h"
#include "support/context_menu_pick.h"
#include "support/progress_watch.h"
#include "support/scripted_progress.h"
#include "support/sheet_reader.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QProgressDialog>
#include <functional>
#include <memory>

namespace erp::test {
namespace {

// A grid over an order list read two rows at a time, with a hidden column, a moved one, a tick
// column and texts a .csv must quote; the export must hold every row, not the two shown.
class GridExportTest : public WidgetsFixture {
protected:
    void SetUp() override
    {
        WidgetsFixture::SetUp();
        exec("CREATE TABLE ORDEM (NUMERO NUMBER(8), FORNECEDOR VARCHAR2(60), VALOR NUMBER(14,2), "
             "EMISSAO DATE, INTERNO VARCHAR2(10), ENVIAR VARCHAR2(1))");
        // Supplier, value and tick are pasted into the INSERT as SQL text, so strings bring their
        // own quotes and NULL has none. The date is a day count, and 0.0 is the one that must come
        // out as an empty cell.
        const std::vector<std::tuple<int, QString, QString, double, QString>> rows = {
            {1, QStringLiteral("'Ação & Cia; Ltda'"), QStringLiteral("1234.5"), emissao(2026, 12, 31), "'1'"},
            {2, QStringLiteral("'Diz \"olá\"'"), QStringLiteral("1.005"), emissao(2026, 1, 2, 14, 30), "'0'"},
            {3, QStringLiteral("NULL"), QStringLiteral("NULL"), 0.0, "'1'"},
            {4, QStringLiteral("'Linha\nquebrada'"), QStringLiteral("-1000000"), emissao(2025, 6, 15), "'0'"},
            {5, QStringLiteral("'Último'"), QStringLiteral("99.999"), emissao(2024, 2, 29), "'0'"},
        };
        // Six decimals of a day keep the time to well under a second: 14:30 is stored as .604167
        // and still exports as 14:30:00. The four strings go into one arg call, which fills its
        // placeholders in a single pass, so a % inside a supplier name would not be taken for
        // another placeholder.
        for (const auto& [numero, fornecedor, valor, data, enviar] : rows)
            exec(QStringLiteral("INSERT INTO ORDEM VALUES (%1, %2, %3, %4, 'x', %5)")
                     .arg(numero)
                     .arg(fornecedor, valor, QString::number(data, 'f', 6), enviar));
        q = std::make_unique<Query>(&connection);
        q->setSql(QStringLiteral("SELECT NUMERO, FORNECEDOR, VALOR, EMISSAO, INTERNO, ENVIAR FROM ORDEM ORDER BY NUMERO"));
        // Set before open, so the first read already stops after a row set and the tests can tell
        // whether the export fetched the rest.
        q->setFetchMode(Query::FetchMode::OnDemand, 2);
        q->open();
        source.setDataSet(q.get());
        grid = new DataGrid(&window);  // owned by the window
        grid->setObjectName(QStringLiteral("cxGrid"));
        layout->addWidget(grid);
        grid->setDataSource(&source);
        add("NUMERO", "Número");
        add("FORNECEDOR", "Fornecedor");
        add("VALOR", "Valor Total").displayFormat = QStringLiteral("###,###,##0.00");
        add("EMISSAO", "Emissão");
        add("INTERNO", "Interno").visible = false;
        GridColumn& tick = add("ENVIAR", "Enviar");
        tick.kind = GridColumn::Kind::CheckBox;
        // Called after the column properties are set and before the section is moved. moveSection
        // takes visual positions: 3 to 1 turns Número, Fornecedor, Valor Total, Emissão into
        // Número, Emissão, Fornecedor, Valor Total.
        grid->columnsChanged();
        // The buyer dragged "Emissão" in front of "Fornecedor".
        grid->horizontalHeader()->moveSection(3, 1);
        // The colon and the slash cannot stand in a Windows file name, so the name proposed from
        // this title must replace both with an underscore.
        window.setWindowTitle(QStringLiteral("Ordens: dezembro/2026"));
        // Room for a row or two: the grid reads no further than its first row set.
        window.resize(640, 90);
        showWindow();
    }

    // Gives the day count with the time as its fraction. Inserted rows and expected cells both use
    // it, so they share one conversion.
    static double emissao(int y, int m, int d, int h = 0, int min = 0)
    {
        return TDateTime::fromParts(y, m, d, h, min).days;
    }

    GridColumn& add(const char* field, const char* caption)
    {
        return addGridColumn(*grid, field, QString::fromUtf8(caption));
    }

    // Looks the entry up by its text and triggers it; the export has finished when this returns. A
    // failed ASSERT leaves only this helper, and the calling test runs on.
    void pick(const QString& entry)
    {
        QAction* action = contextMenuEntry(*grid, entry);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }

    // Where the buyer saves: a folder of its own, to see every file an export leaves.
    QStringList filesInDir() const { return QDir(exportDir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir exportDir;

    std::unique_ptr<Query> q;
    DataSource source;
    DataGrid* grid = nullptr;
};

TEST_F(GridExportTest, XlsxHoldsEveryRowOfTheVisibleColumnsTyped)
{
    ASSERT_LT(q->recordCount(), 5) << "the grid has not read every row";
    const QString path = exportDir.filePath(QStringLiteral("ordens.xlsx"));
    ScriptedProgress progress;
    // The order follows the export: first the save dialog, answered with the path, then the
    // message with the row count.
    boxes.expectSaveFile(path).expect(MsgResult::Ok, QStringLiteral("5 linhas exportadas"));
    pick(kExportarParaPlanilha);

    EXPECT_TRUE(boxes.saveRequests().front().proposedPath.endsWith(QStringLiteral("Ordens_ dezembro_2026.xlsx")));
    EXPECT_EQ(progress.started(), 1);
    EXPECT_FALSE(progress.open());
    const SheetContents sheet = readSheet(path);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    // One title row and five orders.
    ASSERT_EQ(sheet.rows.size(), 6u);
    QStringList titles;
    for (const SheetCell& c : sheet.rows[0]) titles << c.text;
    // The titles follow the order on screen, with Emissão moved forward, and leave out the hidden
    // Interno.
    EXPECT_EQ(titles, (QStringList{"Número", "Emissão", "Fornecedor", "Valor Total", "Enviar"}));
    EXPECT_TRUE(sheet.frozenTitle);
    // Five visible columns give A to E, and the title plus five orders give rows 1 to 6.
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A1:E6"));

    const auto& first = sheet.rows[1];
    EXPECT_TRUE(first[0].number);
    EXPECT_EQ(first[0].value, 1.0);
    EXPECT_EQ(first[0].format, QStringLiteral("0"));
    EXPECT_TRUE(first[1].number);
    // This date has no time part, so it survives the six decimals of the INSERT unchanged and can
    // be compared exactly.
    EXPECT_EQ(first[1].value, emissao(2026, 12, 31)) << "Excel counts days from the same day 0";
    EXPECT_EQ(first[1].format, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(first[2].text, QStringLiteral("Ação & Cia; Ltda"));
    EXPECT_TRUE(first[3].number);
    EXPECT_DOUBLE_EQ(first[3].value, 1234.5);
    // The grid's own format, ###,###,##0.00, arrives in the sheet's shorter form.
    EXPECT_EQ(first[3].format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(first[4].text, QStringLiteral("Sim"));

    // The stored fraction was rounded to six decimals, so it differs from the exact one by up to
    // half a millionth of a day; hence the tolerance.
    EXPECT_NEAR(sheet.rows[2][1].value, emissao(2026, 1, 2, 14, 30), 1e-6);
    // The format is chosen by cell, not by column: the first order has no time and gets the plain
    // date, this one has 14:30 and gets the time too.
    EXPECT_EQ(sheet.rows[2][1].format, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    EXPECT_EQ(sheet.rows[2][4].text, QStringLiteral("Não"));
    // The third order has no supplier, value or date: empty cells, not zeros.
    EXPECT_TRUE(sheet.rows[3][1].blank || sheet.rows[3][1].text.isEmpty());
    EXPECT_TRUE(sheet.rows[3][3].blank || sheet.rows[3][3].text.isEmpty());
    EXPECT_EQ(sheet.rows[4][2].text, QStringLiteral("Linha\nquebrada"));
    EXPECT_DOUBLE_EQ(sheet.rows[4][3].value, -1000000.0);
    EXPECT_EQ(sheet.rows[5][2].text, QStringLiteral("Último"));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("ordens.xlsx")}) << "no temporary file is left";
}

TEST_F(GridExportTest, CsvAsBrazilianSpreadsheetsReadIt)
{
    // The buyer picked the .csv kind and typed no extension.
    const QString path = exportDir.filePath(QStringLiteral("ordens"));
    ScriptedProgress progress;
    boxes.expectSaveFile(path, QStringLiteral("Texto separado por ponto e vírgula (*.csv)"))
        .expect(MsgResult::Ok, QStringLiteral("ordens.csv"));
    pick(kExportarParaPlanilha);

    // The dialog returned a path without an extension, so the file is found here only if the
    // export added the one of the chosen kind.
    const SheetContents sheet = readSheet(path + QStringLiteral(".csv"));
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    // Excel recognises UTF-8 in a .csv by this mark; without it the accented letters could be read
    // in the system code page.
    EXPECT_TRUE(sheet.byteOrderMark);
    ASSERT_EQ(sheet.rows.size(), 6u);
    const auto fields = [&](std::size_t row) {
        QStringList list;
        for (const SheetCell& c : sheet.rows[row]) list << c.text;
        return list;
    };
    EXPECT_EQ(fields(0), (QStringList{"Número", "Emissão", "Fornecedor", "Valor Total", "Enviar"}));
    // Numbers carry a decimal comma and no thousands separator. The semicolon inside the supplier
    // must not split the field, so it reads back as one text.
    EXPECT_EQ(fields(1), (QStringList{"1", "31/12/2026", "Ação & Cia; Ltda", "1234,50", "Sim"}));
    // 1.005 has to round up to 1,01, although the nearest binary double lies slightly below it;
    // formatting the double directly would give 1,00.
    EXPECT_EQ(fields(2), (QStringList{"2", "02/01/2026 14:30:00", "Diz \"olá\"", "1,01", "Não"}));
    EXPECT_EQ(fields(3), (QStringList{"3", "", "", "", "Sim"}));
    EXPECT_EQ(fields(4), (QStringList{"4", "15/06/2025", "Linha\nquebrada", "-1000000,00", "Não"}));
    // Rounding carries into the whole part: 99.999 becomes 100,00.
    EXPECT_EQ(fields(5), (QStringList{"5", "29/02/2024", "Último", "100,00", "Não"}));
}

TEST_F(GridExportTest, CancelledOrAbandonedExportWritesNothing)
{
    const QString path = exportDir.filePath(QStringLiteral("ordens.xlsx"));
    {
        // The buyer closes the save dialog: nothing is read or written.
        boxes.expectSaveFile(QString());
        ScriptedProgress progress;
        pick(kExportarParaPlanilha);
        EXPECT_EQ(progress.started(), 0);
        EXPECT_LT(q->recordCount(), 5);
    }
    for (const QString& kind : {QStringLiteral("ordens.xlsx"), QStringLiteral("ordens.csv")}) {
        // An export of the same name from before stays as it was.
        const QString target = exportDir.filePath(kind);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("planilha anterior");
        old.close();
        ScriptedProgress progress;
        // Cancels at the first progress text of the writing phase, when the rows are read and a
        // file is being produced. The old content found afterwards shows that the target is not
        // overwritten before the export is complete.
        progress.cancelWhen([](qint64, const QString& text) { return text.startsWith(QStringLiteral("Gravando")); });
        // Only the save dialog is scripted: unlike a finished export, a cancelled one has no
        // closing message.
        boxes.expectSaveFile(target);
        pick(kExportarParaPlanilha);
        EXPECT_TRUE(progress.wasCancelled());
        EXPECT_FALSE(progress.open());
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("planilha anterior")) << kind.toStdString();
        old.close();
        // With the old file gone, whatever is still in the folder could only be a leftover of the
        // export.
        ASSERT_TRUE(QFile::remove(target));
        EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(u' ').toStdString();
    }
    // Cancelled while reading: no file at all.
    ScriptedProgress progress;
    progress.cancelWhen([](qint64, const QString& text) { return text.startsWith(QStringLiteral("Lendo")); });
    // The exports above got past reading, so the query is reopened to have rows left to read and a
    // reading phase to cancel.
    q->close();
    q->open();
    boxes.expectSaveFile(path);
    pick(kExportarParaPlanilha);
    EXPECT_TRUE(progress.wasCancelled());
    EXPECT_TRUE(filesInDir().isEmpty());
}

// "Cancelar" pressed once every row was written, while the file was being completed (a large
// .xlsx takes seconds to compress): the export looks at it once more before the file takes its
// name, and leaves none.
TEST_F(GridExportTest, ACancelWhileTheFileIsCompletedLeavesNoFile)
{
    for (const QString& name : {QStringLiteral("ordens.xlsx"), QStringLiteral("ordens.csv")}) {
        SCOPED_TRACE(name.toStdString());
        ScriptedProgress progress;
        int looksAtTheEnd = 0;
        progress.cancelWhen([&](qint64 done, const QString&) { return done == 5 && ++looksAtTheEnd == 2; });
        boxes.expectSaveFile(exportDir.filePath(name));
        pick(kExportarParaPlanilha);
        EXPECT_TRUE(progress.wasCancelled());
        EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(u' ').toStdString();
    }
}

// The buyer right-clicks the list and clicks "Exportar para planilha…" with the mouse, and the
// product's progress window runs (the save dialog and the closing message come through the
// dialog service): to the end, or until "Cancelar" while the rows are read or written. Then the
// buyer goes on using the list.
TEST_F(GridExportTest, FromTheMenuThroughTheProgressWindow)
{
    struct Case {
        const char* file;
        const char* cancelAt;  // the progress text at which "Cancelar" is clicked; "": none
    };
    const std::vector<Case> cases = {
        {"ordens.xlsx", ""},
        {"ordens.csv", ""},
        {"lidas.xlsx", "Lendo"},
        {"lidas.csv", "Lendo"},
        {"gravadas.xlsx", "Gravando"},
        {"gravadas.csv", "Gravando"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " cancel at " + c.cancelAt);
        const QString path = exportDir.filePath(QString::fromUtf8(c.file));
        const bool cancels = *c.cancelAt != '\0';
        q->close();
        q->open();  // the list read two rows at a time again
        boxes.expectSaveFile(path);
        if (!cancels)
            boxes.expect(MsgResult::Ok, QStringLiteral("5 linhas exportadas"));
        // As after the save dialog closed: the platform has not made the window active again.
        QApplication::setActiveWindow(nullptr);

        const WatchedClick click = clickWatchingProgress(*grid, kExportarParaPlanilha, QString::fromUtf8(c.cancelAt));
        EXPECT_TRUE(click.sawProgress);
        EXPECT_EQ(click.cancelClicked, cancels);
        EXPECT_EQ(click.pressesBehind, 0) << "the list took a click while its rows were exported";
        // Qt still handles the click on the menu after the entry's work: the menu must be there.
        EXPECT_TRUE(click.menu) << "the menu was deleted while its click was being handled";
        EXPECT_EQ(QFile::exists(path), !cancels);
        EXPECT_EQ(filesInDir().size(), cancels ? 0 : 1) << filesInDir().join(u' ').toStdString();
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible()) << "the progress window stayed open";
        if (!cancels) {
            const SheetContents sheet = readSheet(path);
            ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
            EXPECT_EQ(sheet.rows.size(), 6u);
            ASSERT_TRUE(QFile::remove(path));
        }

        // The buyer goes on: clicks in the list, moves down it, opens its menu again.
        showWindow();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::keyClick(grid, Qt::Key_Down);
        QAction* again = contextMenuEntry(*grid, kExportarParaPlanilha);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->isEnabled());
        EXPECT_FALSE(click.menu) << "each right click replaces the menu of the one before";
    }
}

// Numbers as the grid shows them, in both files: to the column's decimals, rounded as the
// module rounds (halves away from zero), in plain notation, whatever the value behind them. A
// column with no display format shows the value as it comes; "Calculado" is an expression, whose
// type the driver cannot tell.
class GridExportNumbersTest : public WidgetsFixture {
protected:
    struct Case {
        const char* column;  // the table's column that holds the value (the others are empty)
        const char* value;   // as SQL
        const char* csv;     // the .csv field
        double xlsx;         // the .xlsx cell's value
        const char* format;  // the .xlsx cell's number format
    };

    std::vector<Case> cases() const
    {
        return {
            {"VALOR", "70.07", "70,07", 70.07, "#,##0.00"},
            {"VALOR", "1.005", "1,01", 1.01, "#,##0.00"},
            {"VALOR", "2.675", "2,68", 2.68, "#,##0.00"},
            {"VALOR", "1234567.891", "1234567,89", 1234567.89, "#,##0.00"},
            {"VALOR", "-0.004", "0,00", 0.0, "#,##0.00"},
            {"VALOR", "1000000", "1000000,00", 1000000.0, "#,##0.00"},
            {"QUANTIDADE", "2.5", "2,5000", 2.5, "#,##0.0000"},
            {"QUANTIDADE", "0.33335", "0,3334", 0.3334, "#,##0.0000"},
            {"LIVRE", "1000000", "1000000", 1000000.0, "General"},
            {"LIVRE", "700000", "700000", 700000.0, "General"},
            {"LIVRE", "400000", "400000", 400000.0, "General"},
            {"LIVRE", "70.07", "70,07", 70.07, "General"},
            {"LIVRE", "0.1 + 0.2", "0,3", 0.3, "General"},
            {"LIVRE", "-1234567.5", "-1234567,5", -1234567.5, "General"},
            {"LIVRE", "0.00001", "0,00001", 0.00001, "General"},
            {"LIVRE", "100000000000000000000", "100000000000000000000", 1e20, "General"},
        };
    }

    void SetUp() override
    {
        WidgetsFixture::SetUp();
        exec("CREATE TABLE VALORES (ID NUMBER(8), VALOR NUMBER(14,2), QUANTIDADE NUMBER(14,4), LIVRE NUMBER)");
        int id = 0;
        for (const Case& c : cases())
            exec(QStringLiteral("INSERT INTO VALORES (ID, %1) VALUES (%2, %3)")
                     .arg(QLatin1String(c.column))
                     .arg(++id)
                     .arg(QLatin1String(c.value)));
        q = std::make_unique<Query>(&connection);
        q->setSql(QStringLiteral("SELECT ID, VALOR, QUANTIDADE, LIVRE, LIVRE * 1 AS CALCULADO FROM VALORES ORDER BY ID"));
        q->open();
        source.setDataSet(q.get());
        grid = new DataGrid(&window);  // owned by the window
        layout->addWidget(grid);
        grid->setDataSource(&source);
        addGridColumn(*grid, "ID", QStringLiteral("Id"));
        addGridColumn(*grid, "VALOR", QStringLiteral("Valor")).displayFormat = QStringLiteral("###,###,##0.00");
        addGridColumn(*grid, "QUANTIDADE", QStringLiteral("Quantidade")).displayFormat = QStringLiteral("#,0.0000;-#,0.0000");
        addGridColumn(*grid, "LIVRE", QStringLiteral("Livre"));
        addGridColumn(*grid, "CALCULADO", QStringLiteral("Calculado"));
        grid->columnsChanged();
        showWindow();
    }

    SheetContents exportAs(const QString& name)
    {
        const QString path = exportDir.filePath(name);
        ScriptedProgress progress;
        boxes.expectSaveFile(path).expect(MsgResult::Ok, QStringLiteral("linhas exportadas"));
        QAction* entry = contextMenuEntry(*grid, kExportarParaPlanilha);
        if (entry)
            entry->trigger();
        return readSheet(path);
    }

    // The sheet's columns of each case: "Calculado" shows what "Livre" shows.
    static std::vector<std::size_t> columnsOf(const Case& c)
    {
        const QString column = QLatin1String(c.column);
        if (column == QStringLiteral("VALOR")) return {1};
        if (column == QStringLiteral("QUANTIDADE")) return {2};
        return {3, 4};
    }

    // Runs check on the cell of each case, in each sheet column that shows the case's column.
    void forEachCell(const SheetContents& sheet, const std::function<void(const Case&, const SheetCell&)>& check) const
    {
        ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
        const std::vector<Case> all = cases();
        ASSERT_EQ(sheet.rows.size(), all.size() + 1);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Case& c = all[i];
            for (std::size_t column : columnsOf(c)) {
                SCOPED_TRACE(std::string(c.column) + " " + c.value + " in column " + std::to_string(column));
                ASSERT_LT(column, sheet.rows[i + 1].size());
                check(c, sheet.rows[i + 1][column]);
            }
        }
    }

    QTemporaryDir exportDir;
    std::unique_ptr<Query> q;
    DataSource source;
    DataGrid* grid = nullptr;
};

TEST_F(GridExportNumbersTest, CsvFieldsAreTheGridsNumbersInPlainDecimals)
{
    forEachCell(exportAs(QStringLiteral("valores.csv")), [](const Case& c, const SheetCell& cell) {
        EXPECT_EQ(cell.text.toStdString(), c.csv);
    });
}

TEST_F(GridExportNumbersTest, XlsxCellsHoldTheGridsNumbersWithTheirDecimals)
{
    forEachCell(exportAs(QStringLiteral("valores.xlsx")), [](const Case& c, const SheetCell& cell) {
        EXPECT_TRUE(cell.number) << cell.text.toStdString();
        // The value read back is the decimal itself, not a neighbour of it.
        EXPECT_EQ(cell.value, c.xlsx) << cell.text.toStdString();
        EXPECT_EQ(cell.format.toStdString(), c.format);
    });
}

// A grid inside a window with a menu of its own opens that menu with the export below it; the
// window's entries keep working from the grid's menu.
TEST_F(GridExportTest, TheEntryComesBelowTheWindowsOwnMenu)
{
    QMenu windowMenu;
    int selected = 0;
    QObject::connect(windowMenu.addAction(QStringLiteral("Selecionar Todos")), &QAction::triggered, [&] { ++selected; });
    attachContextMenu(window, windowMenu);
    QApplication::processEvents();
    // Stands in for a right click. The test goes on while the menu is open, so the menu must be
    // popped up without blocking, as exec would.
    emit grid->customContextMenuRequested(QPoint(4, 4));
    QMenu* opened = nullptr;
    // The grid does not hand out the menu it opens, so it is found as the visible menu among the
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            opened = m;
    ASSERT_NE(opened, nullptr);
    // Collected before the menu is closed, so that nothing depends on its actions outliving it.
    QStringList entries;
    for (QAction* a : opened->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    opened->close();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Selecionar Todos"), QStringLiteral("-"), kExportarParaPlanilha}));
    QAction* own = contextMenuEntry(*grid, QStringLiteral("Selecionar Todos"));
    ASSERT_NE(own, nullptr);
    // Triggering the entry from the grid's menu must reach the handler connected to the window's
    // own action, exactly once.
    own->trigger();
    EXPECT_EQ(selected, 1);
}

TEST_F(GridExportTest, ClosedQueryOffersNoExport)
{
    q->close();
    // A closed query leaves the entry in the menu but disabled, so the lookup still has to
    // succeed.
    QAction* action = contextMenuEntry(*grid, kExportarParaPlanilha);
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled());
}

}  // namespace
}  // namespace erp::test

