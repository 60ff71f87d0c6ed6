// The numeric edit as the user meets it: keys typed through Qt's test events, the text it reads
// and shows, the range check when the focus leaves it.
#include "framework/lookup/num_edit.h"
#include "framework/lookup/num_edit_text.h"
#include "platform/core/format_settings.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts the refusal sounds instead of making them.
class CountingNumEdit final : public TNumEdit {
public:
    using TNumEdit::TNumEdit;
    // Public, so that a test can compare the number of refused keys and range errors.
    int beeps = 0;

protected:
    void beep() override { ++beeps; }
};

// The second field exists to take the focus away from the numeric edit, as the range check runs on
// leaving. Both edits are children of the window and are deleted with it.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new CountingNumEdit(&window);
        other = new QLineEdit(&window);
        edit->setMinimumWidth(160);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::OtherFocusReason);  // the activated window gave it to the edit
        QApplication::processEvents();
    }

    // Focus by Tab selects the whole text of a line edit, so the first key typed afterwards
    // replaces the value.
    void focusEdit()
    {
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // The second round of events handles what was posted during the first, so that a focus sent
    // back to the edit has settled before a test looks at it.
    void leaveEdit()
    {
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // Declared before the widgets, so the settings are in force when they are created and until
    // they have been destroyed. The expected texts of these tests rely on the comma as decimal and
    // the full stop as thousands separator.
    erp::ScopedFormatSettings brazilian{erp::FormatSettings{}};
    QWidget window;
    CountingNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

struct SequenceCase {
    const char* name;
    int decimals;
    double value;
    const char* typedBefore;  // text the user typed over the selection first, or null
    int caret;  // -1: the whole text stays selected as focusing left it
    const char* keys;
    const char* text;
    int beeps;
};

// Runs whole key sequences through the widget, where the outcome of one key is the starting state
// of the next.
class NumEditSequenceTest : public NumEditTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(NumEditSequenceTest, TypesAndReads)
{
    const SequenceCase& c = GetParam();
    // The order of the steps matters. The decimals come first because the value is formatted with
    // them, and typedBefore comes after the focus because gaining it reformats the text. The caret
    // is set last, since setText moves it.
    edit->setDecimals(static_cast<quint8>(c.decimals));
    edit->setValue(c.value);
    focusEdit();
    if (c.typedBefore)
        edit->setText(QString::fromUtf8(c.typedBefore));
    if (c.caret >= 0)
        edit->setCursorPosition(c.caret);
    QTest::keyClicks(edit, QString::fromUtf8(c.keys));
    EXPECT_EQ(edit->text().toStdString(), c.text);
    EXPECT_EQ(edit->beeps, c.beeps);
    // The value must be the one its own text reads as, so text and number cannot drift apart.
    EXPECT_DOUBLE_EQ(edit->Value(), erp::lookup::numEditValue(edit->text(), QLatin1Char(',')));
}

// In 12,50 with the caret at 0, the comma jumps behind the existing one to position 3; the 7 then
// drops the last digit and is inserted before nothing, giving 12,75. Without decimals, 1,5 loses
// its separator with one beep and becomes 15. In a1b the two letters beep and the digit is typed.
const SequenceCase kSequences[] = {
    {"TypedOverTheSelection", 2, 0, nullptr, -1, "12,5", "12,5", 0},
    {"FullStopTypesTheComma", 2, 0, nullptr, -1, "7.25", "7,25", 0},
    {"LettersRefused", 2, 0, nullptr, -1, "a1b", "1", 2},
    {"NoDecimalsNoSeparator", 0, 0, nullptr, -1, "1,5", "15", 1},
    {"MinusTogglesTheSign", 2, 12.5, nullptr, 5, "-", "-12,50", 0},
    {"MinusTwiceRestoresTheSign", 2, 12.5, nullptr, 5, "--", "12,50", 0},
    {"MinusOnZeroChangesNothing", 2, 0, nullptr, 4, "-", "0,00", 0},
    {"DigitAfterCompleteDecimalsRefused", 2, 3.14, nullptr, 4, "5", "3,14", 1},
    {"DigitBeforeTheSeparatorTyped", 2, 3.14, nullptr, 1, "5", "35,14", 0},
    {"SeparatorJumpsAndTheDigitTakesThePlaceOfTheLast", 2, 12.5, nullptr, 0, ",7", "12,75", 0},
    {"BackspaceAtTheEnd", 2, 3.14, nullptr, 4, "\b", "3,1", 0},
    {"NothingBeforeTheMinus", 2, -5, nullptr, 0, "3", "-5,00", 1},
    {"SeparatorCutsTheExcessDigits", 2, 0, "12345", 1, ",", "1,23", 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, NumEditSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumEditTest, ShowsThousandsOnlyWhileNotFocused)
{
    // text() holds the plain number for editing and reading, shownText() what is painted. The
    // thousands separator belongs to the second and must disappear once the edit has the focus.
    edit->setValue(1234.5);
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(edit->shownText(), QStringLiteral("1.234,50"));
    focusEdit();
    EXPECT_EQ(edit->shownText(), QStringLiteral("1234,50"));
    EXPECT_EQ(edit->selectedText(), edit->text());
    leaveEdit();
    // Switched off after leaving, because a focused edit shows no separator anyway and the check
    // would pass without it.
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->shownText(), QStringLiteral("1234,50"));
}

TEST_F(NumEditTest, WholeNumbersWithoutDecimals)
{
    edit->setDecimals(0);
    edit->setValue(1);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(edit->shownText(), QStringLiteral("1"));
}

TEST_F(NumEditTest, ChangingTheDecimalsReformatsTheValue)
{
    // The value goes from 2,5 to 2,5000 and then to 3, so each change formats the current number
    // again and does not just cut the text.
    edit->setValue(2.5);
    edit->setDecimals(4);
    EXPECT_EQ(edit->text(), QStringLiteral("2,5000"));
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));  // halves away from zero
}

TEST_F(NumEditTest, FocusShowsTheValueInFixedNotation)
{
    // Text set from outside may hold a thousands separator. Gaining the focus reads it as 1234.5
    // and writes it back with two decimals, with the text selected for overwriting.
    edit->setText(QStringLiteral("1.234,5"));
    focusEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    EXPECT_TRUE(edit->hasSelectedText());
}

// With limits 1 and 10, leaving with 11 calls the handler once, brings the focus back and selects
// the text. OnExit is held back until the value is accepted, so a form may rely on it for a value
// in range.
TEST_F(NumEditTest, AValueOutOfRangeKeepsTheFocus)
{
    int outOfRange = 0;
    int exits = 0;
    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit->OnOutOfRange = [&](TNumEdit&) { ++outOfRange; };
    edit->OnExit = [&] { ++exits; };
    focusEdit();
    QTest::keyClicks(edit, QStringLiteral("11"));
    leaveEdit();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(edit->beeps, 0);  // the handler replaces the beep

    // The refused text is still selected, so the 7 replaces it; otherwise the edit would hold 117
    // and be refused again.
    QTest::keyClicks(edit, QStringLiteral("7"));
    leaveEdit();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEditTest, WithoutAHandlerOutOfRangeBeeps)
{
    edit->setMinValue(1);
    edit->setMaxValue(10);
    focusEdit();
    // 0 lies below the minimum of 1. The edit then beeps itself, and the focus comes back just as
    // with a handler.
    QTest::keyClicks(edit, QStringLiteral("0"));
    leaveEdit();
    EXPECT_EQ(edit->beeps, 1);
    EXPECT_TRUE(edit->hasFocus());
}

// The limits are left at zero here, which means no check: with a real range of 0 to 0 the value
// -99 would keep the focus and OnExit would not run.
TEST_F(NumEditTest, NoRangeWhenBothLimitsAreZero)
{
    int exits = 0;
    edit->OnExit = [&] { ++exits; };
    focusEdit();
    QTest::keyClicks(edit, QStringLiteral("-99"));
    leaveEdit();
    EXPECT_EQ(exits, 1);
    EXPECT_DOUBLE_EQ(edit->Value(), -99);
}

TEST_F(NumEditTest, KeyPressHandlerMayChangeOrCancelTheKey)
{
    // The handler works on the key by reference, before the key rules. The x becomes a 9 and is
    // typed, the 5 becomes a null character and vanishes without a beep, and the a goes on to the
    // rules, which refuse it.
    edit->OnKeyPress = [](QChar& key) {
        if (key == QLatin1Char('x'))
            key = QLatin1Char('9');
        else if (key == QLatin1Char('5'))
            key = QChar();
    };
    focusEdit();
    QTest::keyClicks(edit, QStringLiteral("x5a"));
    EXPECT_EQ(edit->text(), QStringLiteral("9"));
    EXPECT_EQ(edit->beeps, 1);  // only the 'a'
}

TEST_F(NumEditTest, TypingStopsWhenTheTextFillsTheField)
{
    // The field is too narrow for twenty digits, so some must be refused with a beep. The exact
    // number depends on the font, which is why the checks give bounds and compare the text width
    // with the field.
    edit->setFixedWidth(60);
    QApplication::processEvents();
    focusEdit();
    QTest::keyClicks(edit, QStringLiteral("12345678901234567890"));
    EXPECT_LT(edit->text().size(), 20);
    EXPECT_GT(edit->beeps, 0);
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
}

TEST_F(NumEditTest, FollowsTheFormatSettings)
{
    erp::FormatSettings us;
    us.decimalSeparator = QLatin1Char('.');
    us.thousandSeparator = QLatin1Char(',');
    // Lives inside the test, after the fixture's settings and gone before them, so the two scopes
    // nest properly.
    erp::ScopedFormatSettings scoped(us);
    edit->setValue(1234.5);
    EXPECT_EQ(edit->shownText(), QStringLiteral("1,234.50"));
    focusEdit();
    // The comma is the thousands separator here, yet typing it gives the decimal point: both
    // characters count as the decimal key, whatever the settings say.
    QTest::keyClicks(edit, QStringLiteral("3,5"));
    EXPECT_EQ(edit->text(), QStringLiteral("3.5"));
    EXPECT_DOUBLE_EQ(edit->Value(), 3.5);
}

}  // namespace

namespace {

// Regression: with the decimals complete and nothing selected, Ctrl+C and Ctrl+X deleted the
// last digit instead of copying; a copy key must never change the value.
TEST_F(NumEditTest, CopyAndCutWithoutSelectionKeepTheValue)
{
    focusEdit();
    // Set after the focus so that the test starts from complete decimals with no selection left
    // over from Tab.
    edit->setText(QStringLiteral("3,14"));
    // Caret 2 is inside the decimals, where a digit would push out the last one; caret 4 is at the
    // end, where a digit would be refused. Neither may happen to a copy or cut key.
    for (int caret : {2, 4}) {
        edit->setCursorPosition(caret);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("3,14")) << "caret at " << caret;
    }
    EXPECT_EQ(edit->beeps, 0);
    EXPECT_DOUBLE_EQ(edit->Value(), 3.14);
}

}  // namespace
