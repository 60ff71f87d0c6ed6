/*
 * Drives the data-aware controls with synthetic keys, clicks and focus changes, and checks both
 * what they display and what reaches the fields of an in-test PEDIDO table. Values travel from a
 * query through a DataSource into the control bound to one field. Typed text goes back when the
 * focus leaves the control or the data set posts, while check boxes, radio groups and lookups
 * write as soon as the user picks. Most cases therefore follow one order: add and configure the
 * control, show the window, focus it, type, then focus the spare edit. An expected message box is
 * registered before the step that raises it.
 */
#include "widgets_fixture.h"

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/widgets/context_menu.h"
#include "platform/widgets/data_check_box.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/data_radio_group.h"
#include "platform/widgets/key_preview.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

namespace erp::test {
namespace {

// Goes into row 1 as its plain day number, so the date controls over EMISSAO start out showing
// 01/03/2024.
const TDateTime kEmissao = TDateTime::fromParts(2024, 3, 1);

// Each test starts with a fresh PEDIDO of two rows and an open query standing on the first one.
// Row 1 holds ordinary values; row 2 holds NULLs and codes that match no item.
class ControlsTest : public WidgetsFixture {
protected:
    void SetUp() override
    {
        WidgetsFixture::SetUp();
        // The sizes matter to the tests: NOME's 10 characters bound the typing and pasting cases,
        // and VALOR's two decimals make it an amount, while ID and COD_MOEDA, without decimals,
        // act as codes.
        exec("CREATE TABLE PEDIDO (ID NUMBER(8), NOME VARCHAR2(10), VALOR NUMBER(12,2), EMISSAO DATE, "
             "OBS CLOB, ATIVO VARCHAR2(1), TIPO VARCHAR2(1), COD_MOEDA NUMBER(4))");
        exec(QStringLiteral("INSERT INTO PEDIDO VALUES (1, 'primeiro', 1234.5, %1, 'linha', 'S', 'A', 2)")
                 .arg(kEmissao.days));
        // 'X' is neither of the check box values, 'Z' belongs to no radio item and 9 is in no row
        // of MOEDA, so moving here shows how a control treats a value it does not know. The NULL
        // date is what a scrolled date field must be left with.
        exec("INSERT INTO PEDIDO VALUES (2, 'segundo', 10, NULL, NULL, 'X', 'Z', 9)");
        // The order by ID puts the query on row 1 after opening, so a single next() reaches row 2.
        q = openQuery("SELECT ID, NOME, VALOR, EMISSAO, OBS, ATIVO, TIPO, COD_MOEDA FROM PEDIDO ORDER BY ID");
        source.setDataSet(q.get());
        // Left unbound, so receiving the focus touches no field. Being a DataEdit, it still has an
        // onExit of its own, which the abort test counts.
        other = new DataEdit(&window);  // somewhere for the focus to go
        other->setObjectName(QStringLiteral("edtOutro"));
        layout->addWidget(other);
    }

    // Creates a control already bound to the shared source, so the source needs its data set by
    // now and the control can show row 1 before the window is visible. Inserting at index 0 puts
    // later controls above earlier ones.
    template <class Control>
    Control* add(const QString& name, const QString& fieldName)
    {
        auto* control = new Control(&window);  // owned by the window
        control->setObjectName(name);
        control->bind(&source, fieldName);
        layout->insertWidget(0, control);
        return control;
    }

    // Types into a control that has the focus, replacing its text.
    static void retype(QWidget& control, const QString& text)
    {
        // The old text is removed by real key presses, not by setText, so read-only mode, key
        // handlers and input filters act on the clearing as they do on the typing.
        QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&control, Qt::Key_Delete);
        typeText(control, text);
    }

    // The controls that refuse a typed text: a date field over EMISSAO or a number field over VALOR.
    QLineEdit* addRefusing(bool date)
    {
        // Both classes are returned as QLineEdit, which lets one test body serve either. A caller
        // that needs onExit gets it back through asDataAware.
        if (date)
            return add<DataDateEdit>(QStringLiteral("edtEmissao"), QStringLiteral("EMISSAO"));
        return add<DataEdit>(QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    }

    // Focuses such a control and types text over its own, a date from its first digit.
    static void typeOver(QLineEdit& control, bool date, const QString& text)
    {
        focus(control);
        if (date)
            control.home(false);
        retype(control, text);
    }

    // Looks the field up again on each call, so it can be used after the query was closed and
    // reopened. It gives the field of the row the query stands on at that moment.
    Field& field(const char* name) { return q->fieldByName(QString::fromLatin1(name)); }

    // Declared before the source on purpose of lifetime: members are destroyed in reverse order,
    // so the source goes before the query it points to.
    std::unique_ptr<Query> q;
    DataSource source;
    DataEdit* other = nullptr;
};

// The stored 1234.5 has two faces: 1.234,50 through the display format while unfocused, and 1234,5
// for editing. A visit without typing must not turn the data set to Edit, and a scroll must
// refresh the unfocused text.
TEST_F(ControlsTest, EditShowsTheDisplayTextAndWhileFocusedThePlainText)
{
    field("VALOR").setDisplayFormat(QStringLiteral("###,###,##0.00"));
    auto* edit = add<DataEdit>(QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    showWindow();
    EXPECT_EQ(edit->text(), QStringLiteral("1.234,50"));
    focus(*edit);
    EXPECT_EQ(edit->text(), QStringLiteral("1234,5"));
    focus(*other);
    EXPECT_EQ(edit->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(q->state(), DataSetState::Browse);  // nothing typed, nothing written
    q->next();
    EXPECT_EQ(edit->text(), QStringLiteral("10,00"));
}

// Typing alone leaves the data set in Browse; the write on focus loss is what moves it to Edit.
TEST_F(ControlsTest, EditWritesTheTypedTextOnFocusLossThenRunsItsExit)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    QStringList seen;
    // Reads the field rather than the control's text, so the recorded "novo" proves that the write
    // came before the handler.
    edit->onExit = [&] { seen << field("NOME").asString(); };
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("novo"));
    EXPECT_EQ(q->state(), DataSetState::Browse);
    focus(*other);
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("novo"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("novo")});
    EXPECT_TRUE(other->hasFocus());
}

// The exit handler depends on the focus leaving, not on a change: it runs once here although no
// value is written.
TEST_F(ControlsTest, EditWithNothingTypedStillRunsItsExit)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    int exits = 0;
    edit->onExit = [&] { ++exits; };
    showWindow();
    focus(*edit);
    focus(*other);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

// An abort from the exit handler puts the focus back silently, but it does not undo the write that
// came before it. A handler that aborts must expect the field to hold the new text already.
TEST_F(ControlsTest, AbortInTheExitKeepsTheFocusWithoutAMessage)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    edit->onExit = [] { abortAction(); };
    showWindow();
    focus(*edit);
    int otherExits = 0;
    // Attached after edit has the focus, so an earlier exit from this control could not be counted
    // by mistake.
    other->onExit = [&] { ++otherExits; };
    retype(*edit, QStringLiteral("recusado"));
    focus(*other);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_FALSE(other->hasFocus());
    EXPECT_EQ(otherExits, 0);  // the control that never got the focus has nothing to leave
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("recusado"));  // written before the exit ran
    EXPECT_TRUE(boxes.shown().empty());
}

// The limit counts characters, not bytes: "AÇÃO LONGA" is exactly the 10 that NOME allows, though
// it takes more in UTF-8. A maximum set on the control then narrows it further, so "abcdef" stops
// at "ABC".
TEST_F(ControlsTest, EditUpperCasesAndStopsAtTheFieldSize)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    edit->setUpperCase(true);
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("ação longa demais"));
    EXPECT_EQ(edit->text(), QStringLiteral("AÇÃO LONGA"));
    edit->setMaximumLength(3);
    retype(*edit, QStringLiteral("abcdef"));
    EXPECT_EQ(edit->text(), QStringLiteral("ABC"));
}

// The select-all and Delete of retype must have no effect either, or the field would lose
// "primeiro" on exit.
TEST_F(ControlsTest, ReadOnlyEditTakesNoTyping)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    edit->setReadOnly(true);
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("x"));
    focus(*other);
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("primeiro"));
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

TEST_F(ControlsTest, KeyDownHandlerSeesKeysAndSwallowsTheOnesItClears)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    QList<int> keys;
    // The key arrives by reference, and setting it to 0 stops it from reaching the edit. That is
    // why "axb" ends up as "ab" while the list still contains the X.
    edit->onKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        keys << key;
        if (key == Qt::Key_X)
            key = 0;
    };
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("axb"));
    EXPECT_TRUE(keys.contains(Qt::Key_X));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

// Posting makes the control hand over its pending text. As the focus stays in the edit, the usual
// write on exit cannot be what stored "digitado".
TEST_F(ControlsTest, UpdateDataWritesTheTypedTextBeforeAPost)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("digitado"));
    q->edit();
    q->post();  // the focus never left the edit
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("digitado"));
    EXPECT_TRUE(edit->hasFocus());
}

// Typed text belongs to the record it was typed on. It used to survive any change of record:
// a lookup pick showed under the typed code and the typed code was written back on leaving, and
// text typed on one order was written into the next order shown.
enum class Control { Edit, DateEdit, Memo };
// The first four replace or restore values under the control and must discard pending text.
// EditStateOnly changes no value, so there the text has to survive and be written.
enum class Change { FieldSetElsewhere, Cancel, Scroll, Reopen, EditStateOnly };

struct TypedTextCase {
    const char* name;
    Control control;
    Change change;
};

class TypedTextTest : public ControlsTest, public ::testing::WithParamInterface<TypedTextCase> {};

// Types into the focused control, changes the record behind its back, then leaves the control.
// Leaving is the moment at which stale text would be written, so the field is compared only after
// that.
TEST_P(TypedTextTest, IsDroppedWhenTheRecordChangesUnderTheControl)
{
    const TypedTextCase& c = GetParam();
    // Has to name the same column that the switch below binds, since the later checks read the
    // field through this name.
    const char* fieldName = c.control == Control::Edit ? "NOME" : c.control == Control::DateEdit ? "EMISSAO" : "OBS";
    QWidget* control = nullptr;
    QString typed;
    switch (c.control) {
    case Control::Edit:
        control = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
        typed = QStringLiteral("digitado");
        break;
    case Control::DateEdit:
        control = add<DataDateEdit>(QStringLiteral("edtEmissao"), QStringLiteral("EMISSAO"));
        // Digits alone are typed; the field supplies the slashes and ends up with 15/08/2025.
        typed = QStringLiteral("15082025");
        break;
    case Control::Memo:
        control = add<DataMemo>(QStringLiteral("edtObs"), QStringLiteral("OBS"));
        typed = QStringLiteral("digitado");
        break;
    }
    showWindow();
    focus(*control);
    // The cast gives null for the memo, which is skipped. Line edits start from their first
    // position, so a date is filled from its first digit.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->home(false);
    retype(*control, typed);

    // Differs from both the stored and the typed value, so the final comparison can tell which of
    // the three is left. "escolhido" has 9 characters and fits in NOME.
    const Variant elsewhere = c.control == Control::DateEdit ? Variant(TDateTime::fromParts(2030, 1, 2))
                                                             : Variant(QStringLiteral("escolhido"));
    Variant expected;
    bool keeps = false;
    switch (c.change) {
    case Change::FieldSetElsewhere:
        // Typing left the data set in Browse, so it must enter Edit before the field can be set.
        // Entering Edit does not drop the text, as EditStateOnly shows; the new value does.
        q->edit();
        field(fieldName).setValue(elsewhere);
        expected = elsewhere;
        break;
    case Change::Cancel:
        q->edit();
        // Changes a different field, so that cancel has something to undo while the control's own
        // field was never modified. The pending text must go all the same.
        field("VALOR").setValue(Variant(99.0));
        q->cancel();
        expected = field(fieldName).value();
        break;
    case Change::Scroll:
        q->next();
        // Read after the move, so this is row 2's own value: 'segundo' for the edit and NULL for
        // the date. Text typed on row 1 would show up here if it were carried over.
        expected = field(fieldName).value();
        break;
    case Change::Reopen:
        // Reopening returns to row 1 with its stored values, so even the same record, read again,
        // does not keep the pending text.
        q->close();
        q->open();
        expected = field(fieldName).value();
        break;
    case Change::EditStateOnly:
        q->edit();
        keeps = true;
        break;
    }
    focus(*other);
    if (keeps) {
        EXPECT_NE(field(fieldName).value(), Variant());
        // Brings both kinds of control to one form: "15/08/2025" loses its slashes and gives
        // "15082025", and cutting at 8 drops anything that follows the date. "digitado" has
        // exactly 8 characters and passes unchanged.
        EXPECT_EQ(field(fieldName).asString().remove(QLatin1Char('/')).left(8),
                  c.control == Control::DateEdit ? QStringLiteral("15/08/2025").remove(QLatin1Char('/'))
                                                 : typed);
    } else {
        EXPECT_EQ(field(fieldName).value(), expected) << "the typed text was written after the change";
    }
}

// The lambda makes the case name the test's suffix. GoogleTest needs these names to be unique
// within the suite and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Controls, TypedTextTest,
    ::testing::Values(TypedTextCase{"EditPick", Control::Edit, Change::FieldSetElsewhere},
                      TypedTextCase{"EditCancel", Control::Edit, Change::Cancel},
                      TypedTextCase{"EditScroll", Control::Edit, Change::Scroll},
                      TypedTextCase{"EditReopen", Control::Edit, Change::Reopen},
                      TypedTextCase{"EditKeptOnEdit", Control::Edit, Change::EditStateOnly},
                      TypedTextCase{"DatePick", Control::DateEdit, Change::FieldSetElsewhere},
                      TypedTextCase{"DateCancel", Control::DateEdit, Change::Cancel},
                      TypedTextCase{"DateScroll", Control::DateEdit, Change::Scroll},
                      TypedTextCase{"DateKeptOnEdit", Control::DateEdit, Change::EditStateOnly},
                      TypedTextCase{"MemoPick", Control::Memo, Change::FieldSetElsewhere},
                      TypedTextCase{"MemoCancel", Control::Memo, Change::Cancel},
                      TypedTextCase{"MemoKeptOnEdit", Control::Memo, Change::EditStateOnly}),
    [](const auto& info) { return std::string(info.param.name); });

// One call feeds both the tool tip and the name read by assistive tools. The object name is
// untouched by it and still finds the control.
TEST_F(ControlsTest, HintIsToolTipAndAccessibleName)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    edit->setHint(QStringLiteral("Nome do pedido"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Nome do pedido"));
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Nome do pedido"));
    EXPECT_EQ(window.findChild<DataEdit*>(QStringLiteral("edtNome")), edit);
}

struct BadTextCase {
    const char* name;
    bool date;
    const char* typed;
    // A fragment of the box's text, not all of it: the full message also has an opening and a
    // closing phrase, which RefusalToneTest compares in full. With no label attached, the field is
    // named by its column.
    const char* message;
};

class BadTextTest : public ControlsTest, public ::testing::WithParamInterface<BadTextCase> {};

// A refused text stops the whole exit: one error box appears, the focus returns, the exit handler
// does not run and the field keeps its value.
TEST_P(BadTextTest, ShowsTheErrorAndKeepsTheFocusAndTheField)
{
    const BadTextCase& c = GetParam();
    QLineEdit* control = addRefusing(c.date);
    const Variant before = field(c.date ? "EMISSAO" : "VALOR").value();
    bool exitRan = false;
    // The control is known here only as a QLineEdit, which has no onExit, so the data-aware side
    // is fetched from it.
    asDataAware(control)->onExit = [&] { exitRan = true; };
    showWindow();
    typeOver(*control, c.date, QString::fromUtf8(c.typed));
    // Queued before the focus moves, because the box comes up during the focus change itself.
    boxes.expect(MsgResult::Ok, QString::fromUtf8(c.message));
    focus(*other);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
    EXPECT_TRUE(control->hasFocus());
    EXPECT_FALSE(exitRan);
    EXPECT_EQ(field(c.date ? "EMISSAO" : "VALOR").value(), before);
}

// "31022024" fills the date completely but names no real day, while "1203" leaves it half filled;
// both are refused. The two adjacent literals of CommaAlone join into one string that quotes a
// single comma.
INSTANTIATE_TEST_SUITE_P(
    Controls, BadTextTest,
    ::testing::Values(BadTextCase{"SignAlone", false, "-", "'-' não é um valor numérico válido para VALOR."},
                      BadTextCase{"CommaAlone", false, ",", "'," "' não é um valor numérico válido para VALOR."},
                      BadTextCase{"NoSuchDay", true, "31022024", "'31/02/2024' não é uma data válida"},
                      BadTextCase{"HalfADate", true, "1203", "não é uma data válida"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number field used to take letters and then refuse them with a technical message that named
// the column. It takes only what can be a number of its kind, and names the field by its caption.
struct NumberTypingCase {
    const char* name;
    const char* field;
    const char* typed;
    // Compared while the edit still has the focus, so this is the plain editing text, without
    // thousands separators.
    const char* shown;
};

class NumberTypingTest : public ControlsTest, public ::testing::WithParamInterface<NumberTypingCase> {};

// Keys that do not fit are dropped one by one and the rest go in, so a bad key never costs the
// good ones around it.
TEST_P(NumberTypingTest, OnlyWhatCanBeANumberOfItsKindGoesIn)
{
    const NumberTypingCase& c = GetParam();
    auto* edit = add<DataEdit>(QStringLiteral("edtNumero"), QString::fromLatin1(c.field));
    showWindow();
    focus(*edit);
    retype(*edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
}

// The column decides what fits. ID and COD_MOEDA take digits alone, so "3,5" becomes "35"; VALOR
// also takes one comma and a leading minus, so "1,2,3" becomes "1,23" and "-12-3" becomes "-123".
// NOME takes the text as typed.
INSTANTIATE_TEST_SUITE_P(Controls, NumberTypingTest,
                         ::testing::Values(NumberTypingCase{"LettersLeftOutOfACode", "ID", "1a2b", "12"},
                                           NumberTypingCase{"NoCommaInACode", "COD_MOEDA", "3,5", "35"},
                                           NumberTypingCase{"NoSignInACode", "ID", "-7", "7"},
                                           NumberTypingCase{"OneDecimalComma", "VALOR", "1,2,3", "1,23"},
                                           NumberTypingCase{"SignOnlyInFront", "VALOR", "-12-3", "-123"},
                                           NumberTypingCase{"LettersLeftOutOfAnAmount", "VALOR", "12a,5x", "12,5"},
                                           NumberTypingCase{"TextFieldTakesAnything", "NOME", "a1,-b", "a1,-b"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pasting "1.234,5" into a number field used to do nothing, while typing it gave 1234,5: the
// field refused the pasted text as a whole. A paste, by its key or the context menu, takes what
// the keys take.
enum class PasteBy { Keys, Menu };

struct PasteCase {
    const char* name;
    const char* field;
    PasteBy by;
    const char* pasted;
    // Expected twice: as the edit's text after the paste, and as the field's string once the focus
    // has left.
    const char* shown;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in its
// output. Without it, the struct would be printed as raw bytes.
void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasteTest : public ControlsTest, public ::testing::WithParamInterface<PasteCase> {};

// Pastes over the selected content by either route, then leaves the edit to see that the filtered
// text is also what gets stored.
TEST_P(PasteTest, TakesWhatTheKeysTake)
{
    const PasteCase& c = GetParam();
    auto* edit = add<DataEdit>(QStringLiteral("edtNumero"), QString::fromLatin1(c.field));
    showWindow();
    focus(*edit);
    edit->selectAll();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    if (c.by == PasteBy::Keys) {
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        const QPoint at(4, edit->height() / 2);
        // Carries both the local and the global position, as a real right click would. The lines
        // after the send look for an open menu, so the control has to show it without blocking.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &menuEvent);
        QMenu* menu = nullptr;
        // The edit offers no access to its menu, so the menu is found as the visible QMenu among
        // the application's top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                menu = m;
        ASSERT_NE(menu, nullptr);
        QAction* colar = nullptr;
        // Compares with Qt's own translation of the entry, so the test does not depend on the
        // language in use. A prefix is enough because Qt can append the shortcut to the text.
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QLineEdit::tr("&Paste")))
                colar = a;
        ASSERT_NE(colar, nullptr);
        colar->trigger();
        // Triggering the action directly does not close the menu, and an open popup would get in
        // the way of the focus change below.
        menu->close();
    }
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
    focus(*other);
    EXPECT_EQ(field(c.field).asString(), QString::fromUtf8(c.shown));
}

// The VALOR cases paste numbers other than the stored 1234,5, so a paste that did nothing cannot
// pass. The point counts as a separator and is left out: "2.345,5" gives "2345,5", and "5.678" in
// the ID column gives "5678".
INSTANTIATE_TEST_SUITE_P(
    Controls, PasteTest,
    ::testing::Values(PasteCase{"ThousandsLeftOut", "VALOR", PasteBy::Keys, "2.345,5", "2345,5"},
                      PasteCase{"ThousandsLeftOutFromTheMenu", "VALOR", PasteBy::Menu, "9.876,5", "9876,5"},
                      PasteCase{"BlanksAndCurrencyLeftOut", "VALOR", PasteBy::Keys, " R$ 12,5 ", "12,5"},
                      PasteCase{"OneDecimalComma", "VALOR", PasteBy::Keys, "1,2,3", "1,23"},
                      PasteCase{"SignOnlyInFront", "VALOR", PasteBy::Keys, "-12-3", "-123"},
                      PasteCase{"CodeTakesDigitsOnly", "ID", PasteBy::Menu, "5.678", "5678"},
                      PasteCase{"TextFieldTakesItAsItIs", "NOME", PasteBy::Keys, "a1,-b", "a1,-b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, ARefusedNumberNamesTheFieldByItsCaption)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    auto* label = new QLabel(QStringLiteral("&Valor Unitário:"), &window);  // owned by the window
    // The buddy link is how the control finds its caption. The message uses it without the "&" and
    // the colon, so "&Valor Unitário:" is quoted as "Valor Unitário".
    label->setBuddy(edit);
    layout->addWidget(label);
    showWindow();
    focus(*edit);
    retype(*edit, QStringLiteral("-"));
    boxes.expect(MsgResult::Ok, QStringLiteral("'-' não é um valor numérico válido para Valor Unitário. Por favor verifique."));
    focus(*other);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(boxes.shown()[0].text.contains(QStringLiteral("field")));
}

// A refused number or date speaks as the module's other refusals do: it begins "ATENÇÃO!" and
// ends asking to check, naming the field by its caption. It used to begin with the typed text.
struct RefusalToneCase {
    const char* name;
    bool date;
    const char* caption;
    const char* typed;
    // The complete text of the box, compared for equality, so the opening and the closing phrase
    // are both covered.
    const char* message;
};

class RefusalToneTest : public ControlsTest, public ::testing::WithParamInterface<RefusalToneCase> {};

TEST_P(RefusalToneTest, ARefusedValueBeginsWithAtencao)
{
    const RefusalToneCase& c = GetParam();
    QLineEdit* control = addRefusing(c.date);
    auto* label = new QLabel(QString::fromUtf8(c.caption), &window);  // owned by the window
    label->setBuddy(control);
    layout->addWidget(label);
    showWindow();
    typeOver(*control, c.date, QString::fromUtf8(c.typed));
    // No text is given here, so the box is answered whatever it says and the exact comparison
    // below reports any difference.
    boxes.expect(MsgResult::Ok);
    focus(*other);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message));
}

// The number case labels VALOR "&Fornecedor:", so the message can only have taken the name from
// the caption. The date is quoted with its slashes, although only digits were typed.
INSTANTIATE_TEST_SUITE_P(
    Controls, RefusalToneTest,
    ::testing::Values(RefusalToneCase{"Number", false, "&Fornecedor:", "-",
                                      "ATENÇÃO! '-' não é um valor numérico válido para Fornecedor. Por favor verifique."},
                      RefusalToneCase{"Date", true, "&Emissão:", "31022024",
                                      "ATENÇÃO! '31/02/2024' não é uma data válida para Emissão. Por favor verifique."}),
    [](const auto& info) { return std::string(info.param.name); });

// Entering a number field by Tab or a click selects it, so that typing replaces the number.
TEST_F(ControlsTest, EnteringANumberFieldSelectsItsContent)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    showWindow();
    focus(*edit, Qt::TabFocusReason);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1234,5"));
    focus(*other);
    // Focusing and clicking are separate steps. The press that follows would normally place the
    // cursor and clear the selection, so this covers an entering click that must leave everything
    // selected.
    focus(*edit, Qt::MouseFocusReason);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1234,5"));
    typeText(*edit, QStringLiteral("7"));
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    focus(*other);
    EXPECT_DOUBLE_EQ(field("VALOR").asFloat(), 7);
}

// A label has no editing state, so it shows the formatted text throughout. It follows the query
// without the window being shown, and goes blank once the query is closed.
TEST_F(ControlsTest, LabelShowsTheDisplayTextAndFollowsTheRow)
{
    field("VALOR").setDisplayFormat(QStringLiteral("#,0.00"));
    auto* label = add<DataLabel>(QStringLiteral("txtValor"), QStringLiteral("VALOR"));
    EXPECT_EQ(label->text(), QStringLiteral("1.234,50"));
    q->next();
    EXPECT_EQ(label->text(), QStringLiteral("10,00"));
    q->close();
    EXPECT_EQ(label->text(), QString());
}

TEST_F(ControlsTest, MemoTakesEnterAsALineBreakAndStoresCrLf)
{
    auto* memo = add<DataMemo>(QStringLiteral("edtJustificativa"), QStringLiteral("OBS"));
    // Sends the window's keys through the Enter navigation, which must leave Enter to the memo.
    // The object has to live as long as the keys are being sent, hence a local of the whole test.
    KeyPreview preview(window, [this](QKeyEvent& key, QWidget*) { return enterNavigation(window, key); });
    showWindow();
    focus(*memo);
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("segunda"));
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linha\nsegunda"));
    focus(*other);
    // The line break has two forms: a single \n inside the widget and CR LF in the field. Size
    // limits have to reckon with the longer one.
    EXPECT_EQ(field("OBS").asString(), QStringLiteral("linha\r\nsegunda"));
}

// Enter moves the focus along the tab order, from second to first to other. It is an ordinary
// focus change, so the exit handler of the control being left still runs.
TEST_F(ControlsTest, EnterInAnEditMovesToTheNextControlAndTypesNothing)
{
    auto* first = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    auto* second = add<DataEdit>(QStringLiteral("edtValor"), QStringLiteral("VALOR"));
    QWidget::setTabOrder(second, first);  // the tab order, not the layout, decides
    QWidget::setTabOrder(first, other);
    KeyPreview preview(window, [this](QKeyEvent& key, QWidget*) { return enterNavigation(window, key); });
    int exits = 0;
    second->onExit = [&] { ++exits; };
    showWindow();
    focus(*second);
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(second->text(), QStringLiteral("1.234,5").remove(QLatin1Char('.')));
    // The keypad's Enter is a separate key code with its own modifier, so it needs its own check.
    QTest::keyClick(first, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(other->hasFocus());
}

// "linha" uses 5 of the 7 characters, so two of the typed digits go in and the rest are dropped
// without a box.
TEST_F(ControlsTest, MemoHonoursItsMaximumLength)
{
    auto* memo = add<DataMemo>(QStringLiteral("DBM_ChavePix"), QStringLiteral("OBS"));
    memo->setMaximumLength(7);
    showWindow();
    focus(*memo);
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("12345"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linha12"));
}

// Without a maximum of its own, the memo holds what its column holds, line breaks stored as
// CR LF: typing beyond the column is impossible, so the database never has to refuse it.
TEST_F(ControlsTest, MemoWithoutAMaximumHoldsWhatItsColumnHolds)
{
    auto* memo = add<DataMemo>(QStringLiteral("edtJustificativa"), QStringLiteral("NOME"));  // VARCHAR2(10)
    showWindow();
    focus(*memo);
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("ab"));
    // "primeiro" has 8 characters and the break counts as two, which makes exactly 10, so neither
    // "a" nor "b" fits. Counting the break as one would let an 11th character through to the
    // column.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("primeiro\n"));
    focus(*other);
    EXPECT_EQ(field("NOME").asString(), QStringLiteral("primeiro\r\n"));
}

// A paste beyond the memo's limit used to be cut without a word: the memo says it was cut,
// where, and how much was left out, naming itself by its label. Typing at the limit stays silent.
struct MemoPasteCase {
    const char* name;
    const char* field;
    int maximum;          // 0: the column's size
    const char* caption;  // of the memo's label; empty: none
    bool atStart;         // pasted before the text instead of after it
    const char* pasted;
    const char* kept;     // the memo's text afterwards
    const char* message;  // empty: no box
};

void PrintTo(const MemoPasteCase& c, std::ostream* os)
{
    *os << c.name;
}

class MemoPasteTest : public ControlsTest, public ::testing::WithParamInterface<MemoPasteCase> {};

// The text before the paste is already in the memo, so what fits is the limit less that text. The
// box opens while the paste key is being handled, so it has to be expected beforehand.
TEST_P(MemoPasteTest, SaysWhereALongPasteWasCut)
{
    const MemoPasteCase& c = GetParam();
    auto* memo = add<DataMemo>(QStringLiteral("edtMemo"), QString::fromLatin1(c.field));
    memo->setMaximumLength(c.maximum);
    if (*c.caption) {
        auto* label = new QLabel(QString::fromUtf8(c.caption), &window);  // owned by the window
        label->setBuddy(memo);
        layout->addWidget(label);
    }
    showWindow();
    focus(*memo);
    QTest::keyClick(memo, c.atStart ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    if (*c.message)
        boxes.expect(MsgResult::Ok, QString::fromUtf8(c.message));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.kept));
    // Checked for the silent cases too: a paste that fits must raise no box at all.
    ASSERT_EQ(boxes.shown().size(), *c.message ? 1u : 0u);
    if (*c.message) {
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.message));
    }
}

// The position named is the first one left out. In BeforeTheText, 7 less the 5 of "linha" leaves
// room for "ab", so the cut is at column 3 and 2 characters are missing. In the NOME case
// "primeiroa" makes 9 and the break needs 2 more, passing 10; the break and "b" are then reported
// as 2 characters, the break counting as one there.
INSTANTIATE_TEST_SUITE_P(
    Controls, MemoPasteTest,
    ::testing::Values(
        MemoPasteCase{"WithinTheLimitSaysNothing", "OBS", 9, "", false, "1234", "linha1234", ""},
        MemoPasteCase{"BeyondItsMaximum", "OBS", 7, "", false, "12345", "linha12",
                      "ATENÇÃO! O texto colado passa do limite de 7 caracteres e foi cortado na linha 1, coluna 8: 3 "
                      "caracteres ficaram de fora. Por favor verifique."},
        MemoPasteCase{"NamedByItsLabel", "OBS", 6, "Chave &Pix:", false, "12", "linha1",
                      "ATENÇÃO! O texto colado em Chave Pix passa do limite de 6 caracteres e foi cortado na linha 1, "
                      "coluna 7: 1 caractere ficou de fora. Por favor verifique."},
        MemoPasteCase{"BeforeTheText", "OBS", 7, "", true, "abcd", "ablinha",
                      "ATENÇÃO! O texto colado passa do limite de 7 caracteres e foi cortado na linha 1, coluna 3: 2 "
                      "caracteres ficaram de fora. Por favor verifique."},
        MemoPasteCase{"ColumnCountsALineBreakAsTwo", "NOME", 0, "", false, "a\nb", "primeiroa",
                      "ATENÇÃO! O texto colado passa do limite de 10 caracteres e foi cortado na linha 1, coluna 10: 2 "
                      "caracteres ficaram de fora. Por favor verifique."}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
    const char* name;
    const char* stored;  // null: NULL
    bool checked;
};

class CheckBoxValueTest : public ControlsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckBoxValueTest, IsTickedOnlyForTheCheckedValue)
{
    const CheckCase& c = GetParam();
    // A null pointer becomes the bare word NULL; other values are put in quotes. Quoting it as
    // well would store a text instead of a null.
    exec(QStringLiteral("UPDATE PEDIDO SET ATIVO = %1 WHERE ID = 1")
             .arg(c.stored ? QStringLiteral("'%1'").arg(QString::fromUtf8(c.stored)) : QStringLiteral("NULL")));
    // The open query still holds the values it read before the update, so it is reopened before
    // the control is bound.
    q->close();
    q->open();
    auto* box = add<DataCheckBox>(QStringLiteral("DBCkB_Ativo"), QStringLiteral("ATIVO"));
    box->setValues(QStringLiteral("S"), QStringLiteral("N"));
    EXPECT_EQ(box->isChecked(), c.checked);
}

// The comparison ignores case, so "s" ticks the box as "S" does. NULL and a value that is neither
// of the two both show as unticked.
INSTANTIATE_TEST_SUITE_P(Controls, CheckBoxValueTest,
                         ::testing::Values(CheckCase{"Checked", "S", true}, CheckCase{"OtherCase", "s", true},
                                           CheckCase{"Unchecked", "N", false}, CheckCase{"Null", nullptr, false},
                                           CheckCase{"Unknown", "X", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Row 1 holds 'S', so the box starts ticked. A click writes without waiting for the focus to
// leave, and onClick runs afterwards, which is why it reads "N" and then "S".
TEST_F(ControlsTest, CheckBoxClickWritesTheValueAtOnce)
{
    auto* box = add<DataCheckBox>(QStringLiteral("DBCkB_Ativo"), QStringLiteral("ATIVO"));
    box->setValues(QStringLiteral("S"), QStringLiteral("N"));
    QStringList clicks;
    box->onClick = [&] { clicks << field("ATIVO").asString(); };
    showWindow();
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_EQ(field("ATIVO").asString(), QStringLiteral("N"));
    box->click();
    EXPECT_EQ(field("ATIVO").asString(), QStringLiteral("S"));
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("N"), QStringLiteral("S")}));
}

TEST_F(ControlsTest, CheckBoxPutsItselfBackWhenTheFieldRefuses)
{
    auto* box = add<DataCheckBox>(QStringLiteral("DBCkB_Ativo"), QStringLiteral("ATIVO"));
    box->setValues(QStringLiteral("S"), QStringLiteral("N"));
    // Throwing from the validation rejects the new value. The control turns the error into a
    // message box and restores the tick, so the screen and the field agree again.
    field("ATIVO").onValidate = [](Field&) { throw Error(QStringLiteral("ATENÇÃO! Não pode.")); };
    boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! Não pode."));
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(field("ATIVO").asString(), QStringLiteral("S"));
}

// Even the data set's state has to stay in Browse, so the click must be stopped before any attempt
// to edit.
TEST_F(ControlsTest, ReadOnlyCheckBoxIgnoresClicks)
{
    auto* box = add<DataCheckBox>(QStringLiteral("DBCkB_Ativo"), QStringLiteral("ATIVO"));
    box->setValues(QStringLiteral("S"), QStringLiteral("N"));
    box->setReadOnly(true);
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

TEST_F(ControlsTest, RadioGroupShowsTheItemOfTheValueAndWritesTheClickedOne)
{
    auto* group = add<DataRadioGroup>(QStringLiteral("rgAplicacao"), QStringLiteral("TIPO"));
    // The two lists run in parallel: the first holds the captions, the second the stored values.
    // 'A' is at position 1, so that button is chosen for row 1.
    group->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")},
                    {QStringLiteral("E"), QStringLiteral("A")});
    EXPECT_EQ(group->itemIndex(), 1);
    q->next();
    EXPECT_EQ(group->itemIndex(), -1);  // 'Z' is no item's value
    EXPECT_EQ(group->value(), QString());
    // With no item chosen before, the click alone must both put the data set in Edit and store the
    // item's value.
    group->button(0)->click();
    EXPECT_EQ(group->itemIndex(), 0);
    EXPECT_EQ(field("TIPO").asString(), QStringLiteral("E"));
    EXPECT_EQ(q->state(), DataSetState::Edit);
}

// The group counts as one control: moving between its buttons is not an exit. Looking up a button
// likewise yields the group, which holds the binding.
TEST_F(ControlsTest, RadioGroupExitRunsWhenTheFocusLeavesTheGroupOnly)
{
    auto* group = add<DataRadioGroup>(QStringLiteral("rgAplicacao"), QStringLiteral("TIPO"));
    group->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")},
                    {QStringLiteral("E"), QStringLiteral("A")});
    int exits = 0;
    group->onExit = [&] { ++exits; };
    showWindow();
    focus(*group->button(0));
    focus(*group->button(1));
    EXPECT_EQ(exits, 0);
    focus(*other);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(dataAwareAt(group->button(0)), group);
}

// Adds a second table, query and source to act as the list of a lookup. Its codes 1 to 3 include
// row 1's COD_MOEDA of 2 and leave out row 2's 9.
class LookupTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        exec("CREATE TABLE MOEDA (CODIGO NUMBER(4), DESCRICAO VARCHAR2(20))");
        exec("INSERT INTO MOEDA VALUES (1, 'Real')");
        exec("INSERT INTO MOEDA VALUES (2, 'Dólar')");
        exec("INSERT INTO MOEDA VALUES (3, 'Guarani')");
        moedas = openQuery("SELECT CODIGO, DESCRICAO FROM MOEDA ORDER BY CODIGO", QStringLiteral("qryMoeda"));
        moedaSource.setDataSet(moedas.get());
    }

    std::unique_ptr<Query> moedas;
    DataSource moedaSource;
};

// The field stores the code while the combo shows the description, so 2 appears as "Dólar".
// Pressing Down picks the next row, writes 3 at once and counts as one close-up although the list
// was never opened.
TEST_F(LookupTest, ShowsTheListTextOfTheKeyAndWritesThePickedKey)
{
    auto* combo = add<DataLookupComboBox>(QStringLiteral("cmbMoeda"), QStringLiteral("COD_MOEDA"));
    combo->setList(&moedaSource, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    int closeUps = 0;
    combo->onCloseUp = [&] { ++closeUps; };
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Dólar"));
    showWindow();
    focus(*combo);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Guarani"));
    EXPECT_EQ(field("COD_MOEDA").asInteger(), 3);
    EXPECT_EQ(closeUps, 1);
    // Drops the picked code first, so the move to row 2 starts from an unmodified record.
    q->cancel();
    q->next();
    EXPECT_EQ(combo->currentIndex(), -1);  // 9 is in no row of the list
}

// Without a field, the key set by the caller is what the combo holds. Deleting code 1 shifts
// "Guarani" up a place, so after the reopening the combo must find its row by key 3, not by its
// old position.
TEST_F(LookupTest, FollowsTheListQueryAndWorksUnbound)
{
    auto* combo = new DataLookupComboBox(&window);
    combo->setObjectName(QStringLiteral("cmbEmpresa"));
    combo->setList(&moedaSource, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    combo->setKeyValue(std::int32_t{3});
    EXPECT_EQ(combo->currentText(), QStringLiteral("Guarani"));
    EXPECT_EQ(combo->keyValue(), Variant(std::int32_t{3}));
    exec("DELETE FROM MOEDA WHERE CODIGO = 1");
    moedas->close();
    moedas->open();
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Guarani"));
}

TEST_F(ControlsTest, DateEditShowsTheDateAndWritesTypedAndEmptyDates)
{
    auto* date = add<DataDateEdit>(QStringLiteral("edtEmissao"), QStringLiteral("EMISSAO"));
    EXPECT_EQ(date->text(), QStringLiteral("01/03/2024"));
    showWindow();
    focus(*date);
    date->home(false);
    retype(*date, QStringLiteral("15082025"));
    focus(*other);
    EXPECT_EQ(field("EMISSAO").asDateTime(), TDateTime::fromParts(2025, 8, 15));
    EXPECT_EQ(date->text(), QStringLiteral("15/08/2025"));
    // The focus comes back for the second half: deleting all the digits must count as an empty
    // date and store NULL, not be refused as an incomplete one.
    focus(*date);
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    focus(*other);
    EXPECT_TRUE(field("EMISSAO").isNull());
}

TEST_F(ControlsTest, UnboundDateEditGivesItsDate)
{
    // A local with a parent is fine here: it is destroyed first and removes itself from the
    // window, which then does not delete it again.
    DataDateEdit date(&window);
    EXPECT_EQ(date.date(), std::nullopt);
    EXPECT_EQ(date.typedText(), QString());
    date.setDate(TDateTime::fromParts(2024, 12, 31));
    EXPECT_EQ(date.date(), TDateTime::fromParts(2024, 12, 31));
    // The text fits the shape of a date, so setting it is accepted. The conversion fails only when
    // the date is asked for, which means callers of date() must be ready for the exception as well
    // as for an empty result.
    date.setText(QStringLiteral("99/99/2024"));
    EXPECT_THROW(date.date(), ConversionError);
}

// The menu is never opened: its shortcuts have to work from the edit that has the focus.
TEST_F(ControlsTest, ContextMenuShortCutsWorkWhileTheWindowHasTheFocus)
{
    auto* edit = add<DataEdit>(QStringLiteral("edtNome"), QStringLiteral("NOME"));
    QMenu menu(&window);
    QAction* grava = menu.addAction(QStringLiteral("&Grava"));
    grava->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* localizar = menu.addAction(QStringLiteral("Localizar"));
    localizar->setShortcut(QKeySequence(Qt::Key_F9));
    // An invisible entry must not answer to its key, so F9 leaves the count of finds at zero.
    localizar->setVisible(false);
    attachContextMenu(window, menu);
    // Attaching has to keep following the menu, not copy its entries once, or Ctrl+F4 would do
    // nothing.
    QAction* sair = menu.addAction(QStringLiteral("&Sair"));  // added after attaching
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    int saves = 0, finds = 0, exits = 0;
    QObject::connect(grava, &QAction::triggered, [&] { ++saves; });
    QObject::connect(localizar, &QAction::triggered, [&] { ++finds; });
    QObject::connect(sair, &QAction::triggered, [&] { ++exits; });
    showWindow();
    focus(*edit);
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F9);
    QTest::keyClick(edit, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(finds, 0);
    EXPECT_EQ(exits, 1);
    // Disabling takes effect on an already attached menu: the same key no longer triggers, and the
    // count stays at 1.
    grava->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace erp::test
