// The Enter key: to the next field in edits, a line break in a memo, the grid keeps it in an
// editor, and a plain database grid moves one column to the right.
#include "detail_fixture.h"
#include "framework/global_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace erp {
namespace {

// Keyboard focus counts only in an active window, so the helper waits until the window has been
// activated. A failed ASSERT_TRUE returns from this helper alone, not from its caller. As the call
// is the last step of both SetUp methods, nothing runs on after it, and gtest skips the test body
// after a fatal failure in SetUp.
void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The widgets belong to the form's ClientArea and are deleted with it, so the raw pointers need no
// cleanup. The model is a member declared after the form and is destroyed before it; a Qt view
// lets go of a model that is destroyed.
class BaseFormKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(form.ClientArea);
        first = new QLineEdit(form.ClientArea);
        second = new QLineEdit(form.ClientArea);
        grid = new QTableView(form.ClientArea);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(grid);
        // Three columns tell a step to the right from a wrap, and a second row lets the grid tests
        // see whether Enter has changed the row.
        model.setColumnCount(3);
        model.setRowCount(2);
        grid->setModel(&model);
        showActive(form);
    }

    TCF_Global_FormXE form;
    QLineEdit* first;
    QLineEdit* second;
    QTableView* grid;
    QStandardItemModel model;
};

TEST_F(BaseFormKeys, EnterInAnEditMovesToTheNextControlAndTypesNothing)
{
    // The focus must be in the first edit before the key arrives, or its move to the second one
    // would prove nothing.
    first->setFocus();
    first->setText(QStringLiteral("abc"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(first->text(), QStringLiteral("abc"));
}

TEST_F(BaseFormKeys, OtherKeysReachTheControl)
{
    first->setFocus();
    // Ordinary characters are the counterpart of Enter: they must pass through the form's key
    // handling, be typed and leave the focus alone.
    QTest::keyClicks(first, QStringLiteral("xy"));
    EXPECT_EQ(first->text(), QStringLiteral("xy"));
    EXPECT_TRUE(first->hasFocus());
}

// Both columns count from zero: from is current before Enter, to after it.
struct ColumnCase {
    const char* name;
    int from;
    int to;
};

class PlainGridEnter : public BaseFormKeys, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(PlainGridEnter, MovesOneColumnToTheRightAndWraps)
{
    grid->setFocus();
    // Row 1 is the last row. From column 2 the cursor must therefore go back to column 0 of the
    // same row, neither down nor out of the grid.
    grid->setCurrentIndex(model.index(1, GetParam().from));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), GetParam().to);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(grid->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Columns, PlainGridEnter,
                         ::testing::Values(ColumnCase{"FirstToSecond", 0, 1}, ColumnCase{"LastToFirst", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The base SetUp runs before the lines that use table and editor. The table is put in edit mode
// before the editor is linked to it and shown, so the form is already attached to an editing table
// when the first key arrives.
class DetailFormKeys : public test::DetailFixture {
protected:
    void SetUp() override
    {
        DetailFixture::SetUp();
        table->edit();
        // The editor gets the plain pointer; ownership stays with the fixture's table member.
        editor->MainTable = table.get();
        showActive(*editor);
    }
};

TEST_F(DetailFormKeys, EnterInAnEditMovesToTheNextField)
{
    editor->edtNome->setFocus();
    QTest::keyClick(editor->edtNome, Qt::Key_Return);
    EXPECT_TRUE(editor->edtObservacao->hasFocus());
    // The test never sets this text, so it must still be what the field held before the key: Enter
    // neither replaced nor added anything.
    EXPECT_EQ(editor->edtNome->text(), QStringLiteral("Primeira"));
}

TEST_F(DetailFormKeys, EnterInAMemoBreaksTheLine)
{
    // The memo's column (UF) holds two characters; only the keys are under test here.
    editor->edtObservacao->setMaximumLength(20);
    editor->edtObservacao->setFocus();
    // Text already in the memo would end up in the comparison below. What is typed afterwards
    // takes 2 + 1 + 4 = 7 characters and fits the limit of 20.
    editor->edtObservacao->clear();
    QTest::keyClicks(editor->edtObservacao, QStringLiteral("um"));
    QTest::keyClick(editor->edtObservacao, Qt::Key_Return);
    QTest::keyClicks(editor->edtObservacao, QStringLiteral("dois"));
    EXPECT_TRUE(editor->edtObservacao->hasFocus());
    EXPECT_EQ(editor->edtObservacao->toPlainText(), QStringLiteral("um\ndois"));
}

TEST_F(DetailFormKeys, EnterInAGridStaysInTheGrid)
{
    editor->grdItens->setFocus();
    QTest::keyClick(editor->grdItens, Qt::Key_Return);
    EXPECT_TRUE(editor->grdItens->hasFocus());
    // The focus alone would not show that Enter also left the form open, hence the second check.
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(DetailFormKeys, EnterInAPlainGridMovesItsColumn)
{
    // The model is declared before the view and so outlives it. The view is a child of ClientArea
    // but lives on the stack: its destructor takes it off the parent at the end of the test,
    // before the form could delete it.
    QStandardItemModel model(1, 2);
    QTableView plain(editor->ClientArea);
    plain.setModel(&model);
    editor->ClientArea->layout()->addWidget(&plain);
    plain.show();
    plain.setFocus();
    // Column 1 is the last of two, so the expected column 0 is the wrap and not a step to the
    // right.
    plain.setCurrentIndex(model.index(0, 1));
    QTest::keyClick(&plain, Qt::Key_Return);
    EXPECT_EQ(plain.currentIndex().column(), 0);
    EXPECT_TRUE(plain.hasFocus());
}

TEST_F(DetailFormKeys, EnterInAnOpenCellEditorStaysInTheGrid)
{
    // Regression: only the grid itself was recognised, so Enter in its cell editor moved on.
    QStandardItemModel model(2, 1);
    QListView list(editor->ClientArea);
    list.setModel(&model);
    editor->ClientArea->layout()->addWidget(&list);
    list.show();
    list.setFocus();
    list.setCurrentIndex(model.index(0, 0));
    list.edit(model.index(0, 0));
    // Opening the delegate's editor moves the focus to it, which is the way to get hold of that
    // widget. If no editor had opened, the keys would go to the list itself, so the two assertions
    // stop the test here.
    QWidget* cellEditor = QApplication::focusWidget();
    ASSERT_NE(cellEditor, nullptr);
    ASSERT_NE(cellEditor, &list);
    QTest::keyClicks(cellEditor, QStringLiteral("abc"));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits and closes its editor queued
    // Closing the editor may leave the focus on the list or on a widget inside it. Both count as
    // staying in the grid; the first edit of the form would not.
    EXPECT_TRUE(list.isAncestorOf(QApplication::focusWidget()) || list.hasFocus());
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("abc"));
}

struct ModifierCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
};

// Ctrl+Enter and Alt+Enter must not count as the Enter that moves on, so the focus has to stay
// where it was.
class EnterWithModifier : public DetailFormKeys, public ::testing::WithParamInterface<ModifierCase> {};

TEST_P(EnterWithModifier, IsNoEnterAndStaysInTheField)
{
    editor->edtNome->setFocus();
    QTest::keyClick(editor->edtNome, Qt::Key_Return, GetParam().modifiers);
    EXPECT_TRUE(editor->edtNome->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Modifiers, EnterWithModifier,
                         ::testing::Values(ModifierCase{"Ctrl", Qt::ControlModifier},
                                           ModifierCase{"Alt", Qt::AltModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp
