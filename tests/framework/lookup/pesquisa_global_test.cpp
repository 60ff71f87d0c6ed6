// The lookup dialog against a plain SQLite database: the user's side is scripted through the
// modal service (typing, keys, clicks) and the statements are read from the connection's monitor.
#include "framework/lookup/lookup_dialogs.h"
#include "platform/data/statement_monitor.h"
#include "platform/widgets/grid_export.h"
#include "support/context_menu_pick.h"
#include "support/progress_watch.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_progress.h"
#include "support/sheet_reader.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace erp::lookup {
namespace {

// One row of the fixture table. The code is also the source of the row's CGC, which SetUp derives
// from it, and the two texts are UTF-8 literals that have to pass through QString::fromUtf8 before
// they are compared or bound.
struct Supplier {
    int code;
    const char* name;
    const char* city;
};

// Names chosen so that wildcards and quotes typed as data would match other rows if they
// were taken as SQL.
const Supplier kSuppliers[] = {
    {1, "ABC Materiais", "Curitiba"},   {2, "Abc Ferragens", "Londrina"},
    {3, "Acme Tintas", "Curitiba"},     {4, "O'Brien Ltda", "Maringá"},
    {5, "50% Descontos", "Cascavel"},   {6, "500 Peças", "Cascavel"},
    {7, "a_b Comércio", "São Paulo"},   {8, "axb Comércio", "Santos"},
    {9, "Barra \\ Invertida", "Londrina"}, {10, "Zeta Serviços", "Curitiba"},
};

// Open counts these columns from 1, so result field 1 is the code and 2 the name, while shown()
// and clickTitle() count the same columns from 0. Rows start in name order, which decides the row
// that is current when a script begins.
const QString kSql = QStringLiteral(
    "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", F.CGC \"CNPJ\", "
    "F.CIDADE \"Cidade\" FROM FORNECEDOR F ORDER BY F.RAZAO_SOCIAL ASC");

using Dialog = TF_PesquisaGlobalXE;

// Gives each test its own database file with the ten suppliers and a dialog whose query runs on
// it. A test hands open() a script that acts as the user while Open is still running, copies what
// it needs into locals, and checks those after Open has returned.
class PesquisaGlobalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // database that could not be placed in the directory.
        ASSERT_TRUE(dir.isValid());
        connection.setParams({{QStringLiteral("DriverID"), QStringLiteral("SQLite")},
                              {QStringLiteral("Database"), dir.filePath(QStringLiteral("lookup.db"))}});
        connection.open();
        // The key is declared NUMBER(8), not INTEGER PRIMARY KEY, so in SQLite it is a column
        // apart from the table's ROWID. The tests on row ids select both.
        connection.executeDirect(QStringLiteral(
            "CREATE TABLE FORNECEDOR (CODIGO_FORNECEDOR NUMBER(8) PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60), "
            "CGC VARCHAR2(18), CIDADE VARCHAR2(40))"));
        // Values are bound, so the quote in "O'Brien Ltda" needs no escaping here. The CGC pads
        // the code to two digits: code 3 gives "03.000.000/0001-00" and code 10 gives
        // "10.000.000/0001-00".
        for (const Supplier& s : kSuppliers)
            connection.executeDirect(
                QStringLiteral("INSERT INTO FORNECEDOR VALUES (:c, :n, :g, :t)"),
                {{QStringLiteral("c"), Variant(std::int32_t(s.code))},
                 {QStringLiteral("n"), Variant(QString::fromUtf8(s.name))},
                 {QStringLiteral("g"), Variant(QStringLiteral("%1.000.000/0001-00").arg(s.code, 2, 10, QLatin1Char('0')))},
                 {QStringLiteral("t"), Variant(QString::fromUtf8(s.city))}});
        dialog.query.setConnection(&connection);
    }

    // Opens the dialog as the module's editors do and runs script while it is shown.
    Variant open(std::function<void(Dialog&)> script, const QString& sql = kSql, int resultField = 1,
                 Dialog::pgStyle style = Dialog::pgWordSearch, const QString& orderField = QString())
    {
        // The handler has to be registered before Open, which returns its result after the script
        // has run. The script is captured by value, but what it captures by reference must live
        // until Open returns, as the locals of the tests do.
        modals.on(QStringLiteral("TF_PesquisaGlobalXE"),
                  [this, script](QDialog&) { script(dialog); });
        // The 2 makes the second column of the statement the search field at the start, "Razão
        // Social" in kSql. A statement passed in by a test therefore needs at least two columns.
        return dialog.Open(sql, resultField, 2, 1, style, orderField);
    }

    // Types text over the search field's text, key by key, and presses Enter.
    void search(const QString& text)
    {
        // Selecting the old text first lets the first typed character replace it, so a second
        // search in the same script does not add to the first one.
        dialog.Word_Search->selectAll();
        // Each character travels as the text of the key event with no key code, so accented
        // letters and symbols arrive as written whatever the keyboard layout.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, dialog.Word_Search, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Enter runs the search at once. When exactly one row matches, the dialog has closed by
        // the time this returns, so a script that goes on must allow for both outcomes.
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    }

    // One column of the list as shown, top to bottom.
    QStringList shown(int column) const
    {
        // Reads the rows the model holds at this moment, so it shows the effect of the last search
        // or title click. The column counts from 0 and includes hidden columns.
        QStringList values;
        const QAbstractItemModel* model = dialog.DBGrid1->model();
        for (int r = 0; r < model->rowCount(); ++r)
            values << model->index(r, column).data().toString();
        return values;
    }

    void clickTitle(int column)
    {
        // Clicks the middle of the title through the header's viewport, because section positions
        // are measured in viewport coordinates. This takes the same path as a user's click, where
        // calling the dialog's slot directly would not test the connection.
        QHeaderView* titles = dialog.DBGrid1->horizontalHeader();
        const int x = titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2;
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(x, titles->height() / 2));
    }

    static QStringList names(const std::function<bool(const Supplier&)>& keep)
    {
        // The names come out in the order of kSuppliers, by code, whereas the dialog lists them by
        // name. Callers sort before comparing the two.
        QStringList list;
        for (const Supplier& s : kSuppliers)
            if (keep(s))
                list << QString::fromUtf8(s.name);
        return list;
    }

    // Members are destroyed in reverse order: the dialog goes first, while the connection its
    // query points to still exists, and the directory goes last, after the connection has let go
    // of the database file.
    QTemporaryDir dir;
    Connection connection;
    test::ScriptedModals modals;
    test::ScriptedDialogs boxes;
    Dialog dialog;
};

TEST_F(PesquisaGlobalTest, ASearchWithASingleMatchReturnsItWithoutAClick)
{
    // Starts as true so that the test also fails if the script never runs. "acme" is searched in
    // upper case and begins one name, "Acme Tintas", so the dialog closes itself and returns code
    // 3.
    bool stillShown = true;
    const Variant code = open([&](Dialog& d) {
        search(QStringLiteral("acme"));
        stillShown = d.isVisible();
    });
    EXPECT_FALSE(stillShown);
    EXPECT_EQ(code, Variant(std::int32_t(3)));
}

TEST_F(PesquisaGlobalTest, TheDefaultSearchFindsUpperCasePrefixesAndStaysOnTheFirstRow)
{
    // Two names begin with "ABC" in upper case, codes 1 and 2, so the dialog must stay open.
    // Escape then closes it and the result is null although a row was current.
    QStringList found;
    int currentRow = -1;
    QWidget* focus = nullptr;
    const Variant code = open([&](Dialog& d) {
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Razão Social"));
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Iniciado"));
        EXPECT_TRUE(d.RadioMaiuscula->isChecked());
        search(QStringLiteral("abc"));
        found = shown(1);
        currentRow = d.DBGrid1->currentIndex().row();
        focus = d.focusWidget();
        QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
    });
    QStringList expected = names([](const Supplier& s) {
        return QString::fromUtf8(s.name).toUpper().startsWith(QStringLiteral("ABC"));
    });
    // QString sorts by character code, so "ABC Materiais" comes before "Abc Ferragens" because "B"
    // is lower than "b". The list is expected in that same order.
    expected.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(currentRow, 0);
    EXPECT_EQ(focus, dialog.Word_Search);  // several rows: the user goes on typing
    EXPECT_TRUE(code.isNull());
}

// One text to type and the operator to search it with. The name becomes part of the test's name,
// and operatorText must match an entry of ComboBox2 exactly, since setCurrentText selects by text.
struct InjectionCase {
    const char* name;
    const char* operatorText;
    const char* typed;
};

class PesquisaGlobalInjectionTest : public PesquisaGlobalTest,
                                    public ::testing::WithParamInterface<InjectionCase> {};

// A typed quote, percent sign, underscore or backslash is data: the rows found are those whose
// name holds the text literally, and the statement sent is the same as for a harmless text.
TEST_P(PesquisaGlobalInjectionTest, TypedTextIsDataAndChangesNoStatement)
{
    const InjectionCase& c = GetParam();
    const QString typed = QString::fromUtf8(c.typed);
    // Created after the fixture has filled the table. The test looks at the last statement
    // recorded, so nothing else may run on the connection between the search and the checks.
    StatementRecorder recorder(connection.monitor());
    QStringList found;
    QString harmlessStatement;
    open([&](Dialog& d) {
        d.ComboBox2->setCurrentText(QString::fromUtf8(c.operatorText));
        // With this option the typed letter case counts, which is why the expected names are found
        // with the case-sensitive contains and startsWith.
        d.RadioIdentico->setChecked(true);
        search(QStringLiteral("harmless"));
        // Taken before the second search, because back() moves on with every statement. "harmless"
        // matches no supplier, so the dialog is still open for the text under test, with the same
        // field, operator and case option.
        harmlessStatement = recorder.statements().back().sql;
        search(typed);
        // Some cases have one match, such as "50%", and the dialog has then closed on its own. The
        // list still holds the row found, so it is read the same way in both situations.
        found = shown(1);
        d.B_Cancela->click();
    });
    const bool contains = QString::fromUtf8(c.operatorText) == QLatin1String("Contendo");
    const QStringList expected = names([&](const Supplier& s) {
        const QString name = QString::fromUtf8(s.name);
        return contains ? name.contains(typed) : name.startsWith(typed);
    });
    QStringList sortedFound = found;
    sortedFound.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(sortedFound, sortedExpected);

    const MonitoredStatement& last = recorder.statements().back();
    EXPECT_EQ(last.sql, harmlessStatement);
    // Fatal on purpose: the next check indexes the first parameter, and one parameter also means
    // that the typed text did not add any.
    ASSERT_EQ(last.params.size(), 1u);
    // The value may carry the wildcards of the operator around the typed text, so the check is for
    // the escaped text inside it and not for equality.
    EXPECT_TRUE(last.params[0].value.toString().contains(escapeLike(typed)));
}

// The first four texts each occur in one name. Unescaped, "50%" would also find "500 Peças" and
// "a_b" would also find "axb Comércio". The last three occur in no name, so an empty list is
// expected, and a condition that became true would show all ten rows.
const InjectionCase kInjectionCases[] = {
    {"Percent", "Iniciado", "50%"},
    {"Underscore", "Iniciado", "a_b"},
    {"SingleQuote", "Iniciado", "O'Brien"},
    {"Backslash", "Contendo", "\\"},
    {"QuoteOrTrue", "Contendo", "x' OR '1'='1"},
    {"DropTable", "Contendo", "'; DROP TABLE FORNECEDOR; --"},
    {"ClosingParenthesis", "Contendo", ") OR 1=1 --"},
};

// GoogleTest builds the test names from this function, so each name in the table must be unique
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Texts, PesquisaGlobalInjectionTest, ::testing::ValuesIn(kInjectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobalTest, AHostileSearchLeavesTheTableIntact)
{
    // The fixture's table is intact after a hostile search (the value stays a parameter).
    open([&](Dialog& d) {
        search(QStringLiteral("'; DROP TABLE FORNECEDOR; --"));
        d.B_Cancela->click();
    });
    // Asks the table itself after the dialog has closed. A dropped table would make this statement
    // fail, and deleted rows would make the count differ from ten.
    auto cursor = connection.execute(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR"), {});
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->value(0).toInt(), static_cast<std::int64_t>(std::size(kSuppliers)));
}

TEST_F(PesquisaGlobalTest, ARowIdColumnIsNeitherShownNorOffered)
{
    // The row id is the first column, so the result field passed below is 2 for the code. Column
    // numbers given to Open count the row id even though the user never sees it, and the grid
    // keeps it as hidden column 0.
    const QString sql = QStringLiteral(
        "SELECT F.ROWID \"RowId\", F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\" "
        "FROM FORNECEDOR F ORDER BY F.CODIGO_FORNECEDOR");
    QStringList offered;
    bool hidden = false;
    QString selected;
    const Variant code = open(
        [&](Dialog& d) {
            for (int i = 0; i < d.ComboBox1->count(); ++i)
                offered << d.ComboBox1->itemText(i);
            selected = d.ComboBox1->currentText();
            hidden = d.DBGrid1->isColumnHidden(0);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        },
        sql, 2);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Código"), QStringLiteral("Razão Social")}));
    EXPECT_EQ(selected, QStringLiteral("Código"));  // column 2 of the result, chosen before ROWID went
    EXPECT_TRUE(hidden);
    EXPECT_EQ(code, Variant(std::int32_t(1)));
}

// The list's menu exports the rows found, without the hidden row id, typed as the list reads them.
TEST_F(PesquisaGlobalTest, TheListExportsTheRowsFound)
{
    // The condition leaves codes 1, 3 and 10, the three suppliers in Curitiba. They sort as
    // numbers, so 10 comes last, and the count matches the message expected below.
    const QString sql = QStringLiteral(
        "SELECT F.ROWID \"RowId\", F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", "
        "F.CIDADE \"Cidade\" FROM FORNECEDOR F WHERE F.CIDADE = 'Curitiba' ORDER BY F.CODIGO_FORNECEDOR");
    const QString file = dir.filePath(QStringLiteral("fornecedores.csv"));
    test::ScriptedProgress progress;
    // Both answers are queued before the dialog opens, because the file dialog and the closing
    // message come up while the menu entry is being triggered inside the script.
    boxes.expectSaveFile(file).expect(MsgResult::Ok, QStringLiteral("3 linhas exportadas"));
    open(
        [&](Dialog& d) {
            QAction* entry = test::contextMenuEntry(*d.DBGrid1, kExportarParaPlanilha);
            // ASSERT_NE leaves the enclosing function with a plain return, so it can be used here
            // because the script returns void. It ends the script, not the test.
            ASSERT_NE(entry, nullptr);
            entry->trigger();
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        },
        sql, 2);
    // Read after Open has returned, from the file and not from the grid. The first row holds the
    // column titles, and the missing "RowId" title shows that the hidden column was left out.
    const test::SheetContents sheet = test::readSheet(file);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    QStringList lines;
    for (const auto& row : sheet.rows) {
        QStringList fields;
        for (const test::SheetCell& c : row) fields << c.text;
        lines << fields.join(u'|');
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Código|Razão Social|Cidade"), QStringLiteral("1|ABC Materiais|Curitiba"),
                                  QStringLiteral("3|Acme Tintas|Curitiba"), QStringLiteral("10|Zeta Serviços|Curitiba")}));
}

// The same with the mouse, through the product's progress window: the list's menu is still there
// after the export its click started, and the next right click replaces it.
TEST_F(PesquisaGlobalTest, TheListExportsWithTheMouseThroughTheProgressWindow)
{
    const QString sql = QStringLiteral(
        "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\" FROM FORNECEDOR F "
        "WHERE F.CIDADE = 'Curitiba' ORDER BY F.CODIGO_FORNECEDOR");
    const QString file = dir.filePath(QStringLiteral("fornecedores.xlsx"));
    boxes.expectSaveFile(file).expect(MsgResult::Ok, QStringLiteral("3 linhas exportadas"));
    bool sawProgress = false;
    bool menuOutlivedItsClick = false;
    bool menuReplaced = false;
    open(
        [&](Dialog& d) {
            // click.menu turns null when the menu is deleted. The progress window appears while
            // the menu's click is still being handled, so a menu deleted that early would be gone
            // under its own handler.
            const test::WatchedClick click = test::clickWatchingProgress(*d.DBGrid1, kExportarParaPlanilha);
            sawProgress = click.sawProgress;
            menuOutlivedItsClick = !click.menu.isNull();
            // Called to bring up the menu a second time; the entry it returns is not needed. The
            // first menu must be gone afterwards, or menus would pile up with each right click.
            test::contextMenuEntry(*d.DBGrid1, kExportarParaPlanilha);
            menuReplaced = click.menu.isNull();
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        },
        sql, 1);
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(menuOutlivedItsClick) << "the menu was deleted while its click was being handled";
    EXPECT_TRUE(menuReplaced);
    const test::SheetContents sheet = test::readSheet(file);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    // Four rows are the titles and the three suppliers in Curitiba.
    EXPECT_EQ(sheet.rows.size(), 4u);
}

TEST_F(PesquisaGlobalTest, OrderingSurvivesASearchAndTheSearchSurvivesATitleClick)
{
    QStringList citiesAfterSearch, namesAfterSearch, codesAfterSecondClick, namesAfterSecondClick;
    open([&](Dialog& d) {
        // The order is chosen before the search and the second title is clicked after it, so each
        // step has to keep what the other one set. Five names begin with "A" in upper case, codes
        // 1, 2, 3, 7 and 8, so the dialog stays open.
        clickTitle(3);  // Cidade
        search(QStringLiteral("a"));
        citiesAfterSearch = shown(3);
        namesAfterSearch = shown(1);
        clickTitle(0);  // Código
        codesAfterSecondClick = shown(0);
        namesAfterSecondClick = shown(1);
        d.B_Cancela->click();
    });
    const auto startsWithA = [](const QString& n) { return n.toUpper().startsWith(QLatin1Char('A')); };
    // is_sorted and all_of are true for an empty list, so the checks below mean nothing unless
    // there are several rows.
    ASSERT_GT(namesAfterSearch.size(), 1);
    EXPECT_TRUE(std::is_sorted(citiesAfterSearch.begin(), citiesAfterSearch.end()));
    EXPECT_TRUE(std::all_of(namesAfterSearch.begin(), namesAfterSearch.end(), startsWithA));
    EXPECT_EQ(namesAfterSecondClick.size(), namesAfterSearch.size());
    EXPECT_TRUE(std::all_of(namesAfterSecondClick.begin(), namesAfterSecondClick.end(), startsWithA));
    // Codes are shown as text and compared as numbers here, since "10" would sort before "2" as
    // text.
    EXPECT_TRUE(std::is_sorted(codesAfterSecondClick.begin(), codesAfterSecondClick.end(),
                               [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); }));
}

TEST_F(PesquisaGlobalTest, ClickingATitleTwiceOrdersAscendingBothTimes)
{
    QStringList first, second;
    QString statement;
    open([&](Dialog& d) {
        clickTitle(3);
        first = shown(3);
        clickTitle(3);
        second = shown(3);
        statement = d.query.sqlText();
        d.B_Cancela->click();
    });
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_EQ(second, first);
    // Checks the exact tail of the statement, marker comment and line break included. The count of
    // one shows that the second click replaced the ORDER BY of the first instead of adding
    // another, so a change in how the statement is put together shows up here.
    EXPECT_TRUE(statement.endsWith(QStringLiteral("/* Clausula ORDER BY */\nORDER BY \"Cidade\"")));
    EXPECT_EQ(statement.count(QStringLiteral("ORDER BY \"Cidade\"")), 1);
}

TEST_F(PesquisaGlobalTest, EnterWithoutMatchesMovesTheFocusToTheList)
{
    // The counterpart of a search with several matches: there the focus stays in the search field,
    // here it goes to the list. The -1 below cannot be mistaken for an empty list if the script
    // does not run.
    QWidget* focus = nullptr;
    int rows = -1;
    open([&](Dialog& d) {
        search(QStringLiteral("nothing like this"));
        focus = d.focusWidget();
        rows = d.DBGrid1->model()->rowCount();
        d.B_Cancela->click();
    });
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(focus, dialog.DBGrid1);
}

TEST_F(PesquisaGlobalTest, EnterInTheListConfirmsTheCurrentRow)
{
    QString secondName;
    const Variant name = open(
        [&](Dialog& d) {
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            // Row 1 counted from 0, where Down leads from the first row. value() gives an empty
            // string when there is no such row, and the check after Open catches that.
            secondName = shown(1).value(1);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        },
        kSql, 2);
    EXPECT_FALSE(secondName.isEmpty());
    EXPECT_EQ(name, Variant(secondName));
}

// The keyboard from the search field on. Down in the search field used to do nothing, so the
// rows found could not be reached without the mouse, and after a search that found nothing the
// next typing went to the empty list and was lost. Each step is a key sent where the focus is:
// "<Down>", "<Up>", "<Return>", "<Backspace>", or a text typed key by key.
struct LookupKeysCase {
    const char* name;
    const char* searched;  // typed and searched first
    std::vector<const char*> keys;
    const char* focus;  // object name of the focused control after the keys; empty: closed
    const char* searchText;  // the search field's text after the keys
    const char* picked;  // the name returned; empty: none
};

// Sends each step of a case as keys. A step that is not in the table is typed as plain text, so a
// case that uses another key needs an entry in the table first.
class PesquisaGlobalKeysTest : public PesquisaGlobalTest, public ::testing::WithParamInterface<LookupKeysCase> {
protected:
    static void press(QWidget* target, const QString& step)
    {
        static const QHash<QString, Qt::Key> named{{QStringLiteral("<Down>"), Qt::Key_Down},
                                                   {QStringLiteral("<Up>"), Qt::Key_Up},
                                                   {QStringLiteral("<Return>"), Qt::Key_Return},
                                                   {QStringLiteral("<Backspace>"), Qt::Key_Backspace}};
        if (named.contains(step)) {
            QTest::keyClick(target, named.value(step));
            return;
        }
        for (const QChar c : step)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

TEST_P(PesquisaGlobalKeysTest, KeysReachTheRowsAndTheSearch)
{
    const LookupKeysCase& c = GetParam();
    QString focus, text;
    bool shown = false;
    const Variant picked = open(
        [&](Dialog& d) {
            search(QString::fromUtf8(c.searched));
            for (const char* step : c.keys) {
                // The focus is asked for again before each step because a key can move it. After
                // "zz" finds nothing the list has the focus, and the typed "x" goes to the list
                // and ends up in the search field as "zzx".
                QWidget* target = d.focusWidget();
                ASSERT_NE(target, nullptr) << step;
                press(target, QString::fromUtf8(step));
                // Return can pick a row and close the dialog, and no further key may be sent to a
                // closed dialog.
                if (!d.isVisible())
                    break;
            }
            shown = d.isVisible();
            if (QWidget* w = d.focusWidget(); shown && w)
                focus = w->objectName();
            // Read before Cancel is clicked, while the dialog is as the last key left it.
            text = d.Word_Search->text();
            if (shown)
                d.B_Cancela->click();
        },
        kSql, 2);
    EXPECT_EQ(focus, QString::fromUtf8(c.focus));
    EXPECT_EQ(shown, *c.focus != '\0');
    EXPECT_EQ(text, QString::fromUtf8(c.searchText));
    EXPECT_EQ(picked, *c.picked ? Variant(QString::fromUtf8(c.picked)) : Variant());
}

// For "abc" the list is "ABC Materiais", then "Abc Ferragens". The first Down moves from the
// search field to the first of them without skipping it, and a second Down reaches the other.
// After "zz" nothing is found, so each key has to work on the search text: Backspace leaves "z",
// and two of them make room for "acme".
const LookupKeysCase kLookupKeysCases[] = {
    {"DownGoesToTheFirstRowFound", "abc", {"<Down>"}, "DBGrid1", "abc", ""},
    {"EnterAfterDownPicksThatRow", "abc", {"<Down>", "<Return>"}, "", "abc", "ABC Materiais"},
    {"UpGoesToTheRowsToo", "abc", {"<Up>", "<Return>"}, "", "abc", "ABC Materiais"},
    {"DownMovesOnInTheList", "abc", {"<Down>", "<Down>", "<Return>"}, "", "abc", "Abc Ferragens"},
    {"TypingAfterNoMatchGoesOnInTheSearch", "zz", {"x"}, "Word_Search", "zzx", ""},
    {"ErasingAfterNoMatchErasesTheSearch", "zz", {"<Backspace>"}, "Word_Search", "z", ""},
    {"ASearchRetypedAfterNoMatchFindsItsRow",
     "zz",
     {"<Backspace>", "<Backspace>", "acme", "<Return>"},
     "",
     "acme",
     "Acme Tintas"},
    {"DownWithNothingFoundStaysInTheSearch", "zz", {"q", "<Down>"}, "Word_Search", "zzq", ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, PesquisaGlobalKeysTest, ::testing::ValuesIn(kLookupKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobalTest, ADoubleClickConfirmsTheClickedRow)
{
    QString thirdName;
    const Variant name = open(
        [&](Dialog& d) {
            thirdName = shown(1).value(2);
            // visualRect gives viewport coordinates, so both events go to the viewport and not to
            // the grid. The single click comes first, as from a real mouse, and makes the third
            // row current.
            const QRect cell = d.DBGrid1->visualRect(d.DBGrid1->model()->index(2, 1));
            QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        },
        kSql, 2);
    EXPECT_EQ(name, Variant(thirdName));
}

TEST_F(PesquisaGlobalTest, CancelAndEscapeReturnNull)
{
    // Each opening has a current row, yet Cancel, Escape and closing the window must all return
    // null and not that row's code.
    EXPECT_TRUE(open([](Dialog& d) { d.B_Cancela->click(); }).isNull());
    EXPECT_TRUE(open([](Dialog& d) { QTest::keyClick(d.Word_Search, Qt::Key_Escape); }).isNull());
    EXPECT_TRUE(open([](Dialog& d) { d.close(); }).isNull());
}

TEST_F(PesquisaGlobalTest, SearchButtonFollowsTheSearchText)
{
    open([&](Dialog& d) {
        d.Word_Search->clear();
        EXPECT_FALSE(d.B_Localiza->isEnabled());
        QTest::keyClicks(d.Word_Search, QStringLiteral("x"));
        EXPECT_TRUE(d.B_Localiza->isEnabled());
        d.B_Cancela->click();
    });
}

TEST_F(PesquisaGlobalTest, AccentedAliasesAndValuesSearchAsWritten)
{
    // The script has no Cancel because the search closes the dialog itself. Another supplier in a
    // city containing "ão" would leave two matches and the dialog open.
    const Variant code = open([&](Dialog& d) {
        d.ComboBox1->setCurrentText(QStringLiteral("Cidade"));
        d.ComboBox2->setCurrentText(QStringLiteral("Contendo"));
        d.RadioIdentico->setChecked(true);
        search(QStringLiteral("ão"));
    });
    EXPECT_EQ(code, Variant(std::int32_t(7)));  // the one supplier in São Paulo
}

TEST_F(PesquisaGlobalTest, ComparisonsTakeTheValueAsText)
{
    const Variant code = open([&](Dialog& d) {
        // The code column is a number and the typed "9" is text. Under "=" it finds code 9 alone,
        // so the dialog returns at once.
        d.ComboBox1->setCurrentText(QStringLiteral("Código"));
        d.ComboBox2->setCurrentText(QStringLiteral("="));
        search(QStringLiteral("9"));
    });
    EXPECT_EQ(code, Variant(std::int32_t(9)));
}

// Each opening used to empty the search field: the buyer who looks up the same supplier again
// typed its name again. The kept text is selected whole, so that typing replaces it.
TEST_F(PesquisaGlobalTest, SearchTextAndCaseOptionStayForTheNextCallButTheSearchDoesNot)
{
    // Leaves behind all that could carry over: a case option, an order by city, and a search that
    // found nothing. The second opening shows which of them stay.
    open([&](Dialog& d) {
        d.RadioMinuscula->setChecked(true);
        clickTitle(3);
        search(QStringLiteral("zz top"));
        d.B_Cancela->click();
    });
    QString text, selected, statement;
    bool lower = false, focused = false, searchEnabled = false;
    int rows = 0;
    open([&](Dialog& d) {
        text = d.Word_Search->text();
        selected = d.Word_Search->selectedText();
        focused = d.Word_Search->hasFocus();
        searchEnabled = d.B_Localiza->isEnabled();
        lower = d.RadioMinuscula->isChecked();
        rows = d.DBGrid1->model()->rowCount();
        statement = d.query.sqlText();
        d.B_Cancela->click();
    });
    EXPECT_EQ(text, QStringLiteral("zz top"));
    EXPECT_EQ(selected, text) << "the whole text is selected";
    EXPECT_TRUE(focused);
    EXPECT_TRUE(searchEnabled);
    EXPECT_TRUE(lower);
    EXPECT_EQ(rows, static_cast<int>(std::size(kSuppliers)));
    // The statement is the one built for a first opening, so neither the condition of the last
    // search nor the order by city is in it, although the search text is still in the field.
    EXPECT_EQ(statement, openStatement(kSql, QString()).join(u'\n'));

    QString typed;
    const Variant code = open([&](Dialog& d) {
        // Types without selecting first, unlike search(). "acme" replaces "zz top" because the
        // dialog selected it; otherwise the field would hold both texts. The lower-case option is
        // still on, and the search still finds "Acme Tintas".
        QTest::keyClicks(d.Word_Search, QStringLiteral("acme"));
        typed = d.Word_Search->text();
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(typed, QStringLiteral("acme"));
    EXPECT_EQ(code, Variant(std::int32_t(3)));
}

TEST_F(PesquisaGlobalTest, AnErrorInTheCallersQueryComesBeforeTheDialogShows)
{
    // Two different failures: a table that does not exist is the database's error, and result
    // field 9 is out of range for the four columns of kSql. In both the exception reaches the
    // caller, no dialog is shown, and the query is left inactive.
    EXPECT_THROW(dialog.Open(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"), 1, 2, 1, Dialog::pgWordSearch, {}),
                 DatabaseError);
    EXPECT_THROW(dialog.Open(kSql, 9, 2, 1, Dialog::pgWordSearch, {}), Error);
    EXPECT_EQ(modals.shownCount(QStringLiteral("TF_PesquisaGlobalXE")), 0);
    EXPECT_FALSE(dialog.query.active());
}

TEST_F(PesquisaGlobalTest, AFailedSearchShowsTheErrorAndLeavesAnEmptyList)
{
    boxes.expect(MsgResult::Ok);
    bool visible = false;
    int rows = -1;
    open([&](Dialog& d) {
        // Closed while the dialog is up, so the opening succeeds and the search is what fails. The
        // message is answered by the queued Ok, and the rows listed before must not stay as if
        // they were the result.
        connection.close();
        search(QStringLiteral("abc"));
        visible = d.isVisible();
        rows = d.DBGrid1->model()->rowCount();
        d.B_Cancela->click();
    });
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(visible);
    EXPECT_EQ(rows, 0);
}

TEST_F(PesquisaGlobalTest, TheListOnlyStyleHidesTheSearch)
{
    // All three start as true and are expected false, so a script that did not run would fail the
    // test.
    bool panel = true, button = true, searchItem = true;
    QWidget* focus = nullptr;
    const Variant code = open(
        [&](Dialog& d) {
            panel = d.Panel1->isVisible();
            button = d.B_Localiza->isVisible();
            searchItem = d.Pesquisar1->isEnabled();
            focus = d.focusWidget();
            // F3 must do nothing in this style, and Return then takes the first row. The order
            // field puts code 1 first; by name, as kSql orders, it would have been "50% Descontos"
            // with code 5.
            QTest::keyClick(d.DBGrid1, Qt::Key_F3);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        },
        kSql, 1, Dialog::pgSingle, QStringLiteral("Código"));
    EXPECT_FALSE(panel);
    EXPECT_FALSE(button);
    EXPECT_FALSE(searchItem);
    EXPECT_EQ(focus, dialog.DBGrid1);
    EXPECT_EQ(code, Variant(std::int32_t(1)));  // ordered by the order field
}

TEST_F(PesquisaGlobalTest, F3SearchesFromTheList)
{
    const Variant code = open([&](Dialog& d) {
        // Sets the text without pressing Enter, so no search has run when F3 is pressed in the
        // list. "zeta" begins one name, which closes the dialog with code 10.
        d.Word_Search->setText(QStringLiteral("zeta"));
        d.DBGrid1->setFocus();
        QTest::keyClick(d.DBGrid1, Qt::Key_F3);
    });
    EXPECT_EQ(code, Variant(std::int32_t(10)));
}

TEST(LookupDialogs, CreatedOnTheConnectionAndDestroyedXEFirst)
{
    // Never opened: creating the dialogs gives their queries a connection without needing a
    // database behind it.
    Connection connection;
    createLookupDialogs(&connection);
    ASSERT_NE(F_PesquisaGlobal7, nullptr);
    ASSERT_NE(F_PesquisaGlobalXE, nullptr);
    EXPECT_EQ(F_PesquisaGlobalXE->query.connection(), &connection);
    EXPECT_EQ(F_PesquisaGlobal7->query.connection(), &connection);
    EXPECT_FALSE(F_PesquisaGlobalXE->isVisible());
    EXPECT_EQ(F_PesquisaGlobalXE->windowTitle(), QStringLiteral("Pesquisa "));

    std::vector<std::string> destroyed;
    // The signal is sent while the dialog is being destroyed, and by then the global pointer must
    // already be null, so that no one reaches a half-destroyed dialog through it.
    QObject::connect(F_PesquisaGlobalXE, &QObject::destroyed, [&] {
        EXPECT_EQ(F_PesquisaGlobalXE, nullptr);
        destroyed.push_back("F_PesquisaGlobalXE");
    });
    QObject::connect(F_PesquisaGlobal7, &QObject::destroyed, [&] {
        EXPECT_EQ(F_PesquisaGlobal7, nullptr);
        destroyed.push_back("F_PesquisaGlobal7");
    });
    destroyLookupDialogs();
    // Compared straight after the call, with no event loop in between, so both dialogs must be
    // deleted before destroyLookupDialogs returns and not later.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"F_PesquisaGlobalXE", "F_PesquisaGlobal7"}));
}

// The older class is the same dialog under its own name and style enumeration.
TEST_F(PesquisaGlobalTest, TheSecondClassBehavesTheSame)
{
    // A dialog of its own beside the fixture's, using the same connection. Its modal handler is
    // registered under its own class name, as the fixture's open() serves the other class.
    TF_PesquisaGlobal7 seven;
    seven.query.setConnection(&connection);
    modals.on(QStringLiteral("TF_PesquisaGlobal7"), [&](QDialog&) {
        QTest::keyClicks(seven.Word_Search, QStringLiteral("acme"));
        QTest::keyClick(seven.Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(seven.Open(kSql, 1, 2, 1, TF_PesquisaGlobal7::pgWordSearch, {}), Variant(std::int32_t(3)));
}

// A search that found nothing used to look like a list still to come.
TEST_F(PesquisaGlobalTest, AnEmptyListSaysSoAndTheNextOpeningListsEveryRow)
{
    open([&](Dialog& d) {
        search(QStringLiteral("nada assim"));
        EXPECT_TRUE(shown(1).isEmpty());
        EXPECT_EQ(d.StatusBar1->text(), QStringLiteral("Nenhum registro encontrado."));
        d.B_Cancela->click();
    });
    // The old text is back in the field but is not applied: the status line counts all ten
    // suppliers until the user searches again.
    open([&](Dialog& d) {
        EXPECT_EQ(d.Word_Search->text(), QStringLiteral("nada assim"));
        EXPECT_EQ(d.StatusBar1->text(), QStringLiteral("10 registros"));
        d.B_Cancela->click();
    });
    EXPECT_EQ(modals.shownCount(QStringLiteral("TF_PesquisaGlobalXE")), 2);
}

// The status line counts the rows as the browser counts its orders: one "registro", the
// thousands grouped ("1.234 registros"; it used to say "1234 registros").
struct StatusCase {
    const char* name;
    int rows;
    const char* status;
};

class PesquisaGlobalStatusTest : public PesquisaGlobalTest, public ::testing::WithParamInterface<StatusCase> {
protected:
    // The table holds the numbers from 1 to this one, so no case may ask for more rows than it.
    static constexpr int kNumbers = 1234;
};

TEST_P(PesquisaGlobalStatusTest, TheStatusLineCountsInWords)
{
    const StatusCase& c = GetParam();
    connection.executeDirect(QStringLiteral("CREATE TABLE NUMERO (N NUMBER(8) PRIMARY KEY)"));
    // The recursion starts at 1 and adds the next number while N is below 1234, so the last row
    // inserted is 1234.
    connection.executeDirect(QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) "
                                            "INSERT INTO NUMERO SELECT N FROM S")
                                 .arg(kNumbers));
    QString status;
    // Number N is its own position, so "N <= rows" lists exactly that many rows. The column is
    // selected twice because open() makes the second one the search field.
    open(
        [&](Dialog& d) {
            status = d.StatusBar1->text();
            d.B_Cancela->click();
        },
        QStringLiteral("SELECT N \"Número\", N \"Outro\" FROM NUMERO WHERE N <= %1 ORDER BY N").arg(c.rows));
    EXPECT_EQ(status, QString::fromUtf8(c.status));
}

// 999 and 1000 stand on either side of the first grouping point. The last case has more rows than
// the dialog reads at first, so its count cannot come from the rows read.
const StatusCase kStatusCases[] = {
    {"None", 0, "Nenhum registro encontrado."},
    {"One", 1, "1 registro"},
    {"Two", 2, "2 registros"},
    {"BelowAThousand", 999, "999 registros"},
    {"AThousand", 1000, "1.000 registros"},
    {"MoreThanTheRowsRead", 1234, "1.234 registros"},
};

INSTANTIATE_TEST_SUITE_P(Counts, PesquisaGlobalStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::lookup
