// The lookup dialog over a list longer than the rows it reads at a time: it opens with one row
// set read, counts the whole list, reads the next row sets as the list is scrolled or the query
// moves, and its search and its single-match return see every row, read or not.
#include "pesquisa_global_erp_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <map>

namespace erp::lookup::testing {
namespace {

constexpr int kRowSet = PesquisaGlobal::kRowSet;

class PesquisaGlobalLongListTest : public PesquisaGlobalErpTest {
protected:
    // Two and a half row sets after the fixture's five suppliers, so the last row set is partial.
    static constexpr int kListed = 2 * kRowSet + kRowSet / 2;

    void SetUp() override
    {
        PesquisaGlobalErpTest::SetUp();
        // "Lista 250" comes last in the list's order on either engine: after every other name.
        for (int i = 1; i <= kListed; ++i) {
            const QString name = QStringLiteral("Lista %1").arg(i, 3, 10, QLatin1Char('0'));
            listed.emplace(name, supplier(name));
        }
    }

    int total() const { return static_cast<int>(codes.size() + listed.size()); }

    // The listed suppliers whose name begins with the text, letter case aside, by name.
    std::map<QString, int> matching(const QString& text) const
    {
        std::map<QString, int> found;
        for (const auto& [name, code] : listed)
            if (name.toUpper().startsWith(text.toUpper()))
                found.emplace(name, code);
        return found;
    }

    // Opens the supplier lookup and runs script while it shows.
    Variant open(const std::function<void()>& script)
    {
        modals.on(QStringLiteral("TF_PesquisaGlobalXE"), [script](QDialog&) { script(); });
        return dialog.Open(kSupplierLookup, 1, 2, 1, TF_PesquisaGlobalXE::pgWordSearch, QString());
    }

    QAbstractItemModel& model() const { return *dialog.DBGrid1->model(); }
    int currentRow() const { return dialog.DBGrid1->currentIndex().row(); }

    static QString registros(int rows) { return QStringLiteral("%1 registros").arg(rows); }

    std::map<QString, int> listed;  // name: code
};

TEST_F(PesquisaGlobalLongListTest, OpensWithOneRowSetReadAndCountsTheWholeList)
{
    open([&] {
        EXPECT_FALSE(dialog.query.fetchedAll());
        EXPECT_EQ(dialog.query.recordCount(), kRowSet);
        EXPECT_EQ(model().rowCount(), kRowSet);
        EXPECT_EQ(dialog.StatusBar1->text(), registros(total()));
        dialog.B_Cancela->click();
    });
}

// A move of the list: a key in the grid, or the scroll bar dragged to its end.
struct ListMove {
    const char* name;
    std::function<void(QTableView&)> move;
    bool movesTheCurrentRow;
};

class PesquisaGlobalListMoveTest : public PesquisaGlobalLongListTest,
                                   public ::testing::WithParamInterface<ListMove> {};

// Each move reaches the end of the rows read, which reads the next row set; repeated, it reaches
// the last row of the list. The rows read are added below the ones shown: the current row stays
// where the move put it, and the list is never read again from the start.
TEST_P(PesquisaGlobalListMoveTest, RepeatedReachesTheLastRowKeepingTheRowsShown)
{
    const ListMove& move = GetParam();
    int rows = 0, current = -1, movesBack = 0, resets = 0, firstCode = 0;
    bool lastRowVisible = false;
    const Variant code = open([&] {
        QSignalSpy resetSpy(&model(), &QAbstractItemModel::modelReset);
        firstCode = model().index(0, 0).data().toInt();
        dialog.DBGrid1->setFocus();
        for (int step = 0; step < total(); ++step) {
            const int rowsBefore = model().rowCount();
            const int currentBefore = currentRow();
            move.move(*dialog.DBGrid1);
            QApplication::processEvents();
            if (currentRow() < currentBefore)
                ++movesBack;
            if (model().rowCount() == rowsBefore && currentRow() == currentBefore)
                break;
        }
        rows = model().rowCount();
        current = currentRow();
        resets = static_cast<int>(resetSpy.count());
        const QRect last = dialog.DBGrid1->visualRect(model().index(rows - 1, 1));
        lastRowVisible = dialog.DBGrid1->viewport()->rect().intersects(last);
        dialog.B_OK->click();
    });
    EXPECT_EQ(rows, total());
    EXPECT_TRUE(lastRowVisible);
    EXPECT_EQ(movesBack, 0);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(current, move.movesTheCurrentRow ? total() - 1 : 0);
    // OK returns the current row's code.
    EXPECT_EQ(code.toInt(), move.movesTheCurrentRow ? listed.rbegin()->second : firstCode);
}

const ListMove kListMoves[] = {
    {"ControlEnd", [](QTableView& grid) { QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier); }, true},
    {"PageDown", [](QTableView& grid) { QTest::keyClick(&grid, Qt::Key_PageDown); }, true},
    {"ScrollBarToItsEnd",
     [](QTableView& grid) { grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum()); }, false},
};

INSTANTIATE_TEST_SUITE_P(Moves, PesquisaGlobalListMoveTest, ::testing::ValuesIn(kListMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobalLongListTest, TheQuerysOwnMoveToTheLastRowShowsInTheList)
{
    int rows = 0, current = -1, resets = 0;
    open([&] {
        QSignalSpy resetSpy(&model(), &QAbstractItemModel::modelReset);
        dialog.query.last();
        rows = model().rowCount();
        current = currentRow();
        resets = static_cast<int>(resetSpy.count());
        dialog.B_Cancela->click();
    });
    EXPECT_EQ(rows, total());
    EXPECT_EQ(current, total() - 1);
    EXPECT_EQ(resets, 0);
}

TEST_F(PesquisaGlobalLongListTest, ATitleClickOrdersTheWholeListAndKeepsItsCount)
{
    QString status;
    bool readAll = true;
    QStringList shownCodes;
    open([&] {
        dialog.DBGrid1TitleClick(0);  // Código
        status = dialog.StatusBar1->text();
        readAll = dialog.query.fetchedAll();
        dialog.query.last();
        for (int r = 0; r < model().rowCount(); ++r)
            shownCodes << model().index(r, 0).data().toString();
        dialog.B_Cancela->click();
    });
    std::vector<int> expected = codes;
    for (const auto& entry : listed)
        expected.push_back(entry.second);
    std::sort(expected.begin(), expected.end());
    QStringList expectedCodes;
    for (int code : expected)
        expectedCodes << QString::number(code);
    EXPECT_EQ(status, registros(total()));
    EXPECT_FALSE(readAll);
    EXPECT_EQ(shownCodes, expectedCodes);
}

struct SearchCase {
    const char* name;
    int rowSet;  // rows the dialog's query reads at a time
    const char* typed;
};

class PesquisaGlobalLongSearchTest : public PesquisaGlobalLongListTest,
                                     public ::testing::WithParamInterface<SearchCase> {};

// The search runs on the database, so it finds rows the list has not read; it returns at once
// only when the whole result is one row, and the status line counts the whole result. With a
// row set of one the list reads a second row as soon as it shows the first (the view asks for
// more when its current row is the last read), so the rows read alone never show one of many.
TEST_P(PesquisaGlobalLongSearchTest, FindsRowsNotReadAndReturnsOnlyASingleMatch)
{
    const SearchCase& c = GetParam();
    const QString typed = QString::fromUtf8(c.typed);
    dialog.query.setFetchMode(Query::FetchMode::OnDemand, c.rowSet);
    bool shownAfterSearch = false;
    QString status;
    QStringList firstShown;
    QWidget* focus = nullptr;
    const Variant code = open([&] {
        typeSearch(typed);
        shownAfterSearch = dialog.isVisible();
        if (!shownAfterSearch)
            return;
        status = dialog.StatusBar1->text();
        focus = dialog.focusWidget();
        for (int r = 0; r < model().rowCount(); ++r)
            firstShown << model().index(r, 1).data().toString();
        dialog.B_Cancela->click();
    });
    const std::map<QString, int> found = matching(typed);
    ASSERT_FALSE(found.empty());
    if (found.size() == 1) {
        EXPECT_FALSE(shownAfterSearch);
        EXPECT_EQ(code.toInt(), found.begin()->second);
        return;
    }
    EXPECT_TRUE(shownAfterSearch);
    EXPECT_TRUE(code.isNull());
    EXPECT_EQ(status, registros(static_cast<int>(found.size())));
    EXPECT_EQ(focus, dialog.Word_Search);  // several rows: the user goes on typing
    ASSERT_FALSE(firstShown.isEmpty());
    EXPECT_LT(firstShown.size(), static_cast<qsizetype>(found.size()));
    EXPECT_EQ(firstShown.front(), found.begin()->first);
}

const SearchCase kSearchCases[] = {
    {"OneMatchBeyondTheFirstRowSet", kRowSet, "lista 250"},
    {"OneMatchReadOneRowAtATime", 1, "lista 250"},
    {"SeveralMatchesReadOneRowAtATime", 1, "lista 2"},
    {"SeveralMatchesBeyondTheFirstRowSet", kRowSet, "lista"},
};

INSTANTIATE_TEST_SUITE_P(Searches, PesquisaGlobalLongSearchTest, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::lookup::testing
