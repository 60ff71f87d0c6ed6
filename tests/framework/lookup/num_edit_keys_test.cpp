/*
 * Checks the rules of a numeric edit as plain functions, without a widget. filterNumKey takes the
 * text, the selection and a key and answers that the key is refused, that it is still to be typed
 * into the returned state, or that the returned state is already the result. numEditValue then
 * reads such a text as a number. Both are given the comma as decimal separator and run over tables
 * of cases.
 */
#include "framework/lookup/num_edit_keys.h"
#include "framework/lookup/num_edit_text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace erp::lookup {
namespace {

using Action = NumKeyOutcome::Action;

// For Type the expected text does not hold the new character yet: the caller still has to insert
// it at the caret or over the selection. For Done the key has been used up.
struct KeyCase {
    const char* name;
    const char* text;
    int selectionStart;  // the caret when nothing is selected
    int selectionLength;
    char16_t key;
    int decimals;
    Action action;
    const char* resultText;  // the text before the character is typed (Type) or after (Done)
    int resultCaret;
    char16_t typed;  // the character typed for Type
};

class NumKeyFilterTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumKeyFilterTest, AppliesTheKeyRules)
{
    const KeyCase& c = GetParam();
    const NumEditState state{QString::fromUtf8(c.text), c.selectionStart, c.selectionLength};
    const NumKeyOutcome out = filterNumKey(state, QChar(c.key), c.decimals, QLatin1Char(','));
    EXPECT_EQ(out.action, c.action);
    // A refused key must leave text, caret and selection untouched. The result columns of such a
    // case are only fillers, so the test ends here.
    if (c.action == Action::Refuse) {
        EXPECT_EQ(out.state, state);
        return;
    }
    EXPECT_EQ(out.state.text.toStdString(), c.resultText);
    EXPECT_EQ(out.state.selectionStart, c.resultCaret);
    // The key is compared for Type alone, where it may differ from the one pressed: a full stop
    // comes back as the comma.
    if (c.action == Action::Type) {
        EXPECT_EQ(out.key, QChar(c.typed));
    }
}

// With two decimals, a separator typed after the 1 of 12345 first cuts the text to 123, so that
// typing it gives 1,23. A 9 at caret 2 of 3,14 first drops the last digit, leaving 3,1, and then
// gives 3,91. Adding or removing the minus moves the caret by one, so it stays beside the same
// digit.
const KeyCase kKeyCases[] = {
    {"DigitTyped", "12", 2, 0, u'3', 2, Action::Type, "12", 2, u'3'},
    {"CommaIsTheSeparator", "12", 2, 0, u',', 2, Action::Type, "12", 2, u','},
    {"FullStopIsTheSeparator", "12", 2, 0, u'.', 2, Action::Type, "12", 2, u','},
    {"LetterRefused", "12", 2, 0, u'a', 2, Action::Refuse, "", 0, 0},
    {"BlankRefused", "12", 2, 0, u' ', 2, Action::Refuse, "", 0, 0},
    {"SelectAllControlRefused", "12", 2, 0, u'\x01', 2, Action::Refuse, "", 0, 0},
    {"PasteAccepted", "12", 2, 0, kPasteChar, 2, Action::Type, "12", 2, kPasteChar},
    {"CopyAccepted", "12", 0, 2, kCopyChar, 2, Action::Type, "12", 0, kCopyChar},
    {"DigitBeforeTheMinusRefused", "-12", 0, 0, u'5', 2, Action::Refuse, "", 0, 0},
    {"BackspaceBeforeTheMinusRefused", "-12", 0, 0, kBackspaceChar, 2, Action::Refuse, "", 0, 0},
    {"DigitOverSelectedMinusTyped", "-12", 0, 1, u'5', 2, Action::Type, "-12", 0, u'5'},
    {"SeparatorWithoutDecimalsRefused", "12", 2, 0, u',', 0, Action::Refuse, "", 0, 0},
    {"MinusMakesNegative", "12,50", 2, 0, u'-', 2, Action::Done, "-12,50", 3, 0},
    {"MinusMakesPositive", "-12,50", 3, 0, u'-', 2, Action::Done, "12,50", 2, 0},
    {"MinusBeforeTheMinusMakesPositive", "-12,50", 0, 0, u'-', 2, Action::Done, "12,50", 0, 0},
    {"MinusLeavesZero", "0,00", 4, 0, u'-', 2, Action::Done, "0,00", 4, 0},
    {"MinusOverWholeSelectionTyped", "12,50", 0, 5, u'-', 2, Action::Type, "12,50", 0, u'-'},
    {"MinusOnEmptyTextTyped", "", 0, 0, u'-', 2, Action::Type, "", 0, u'-'},
    {"SeparatorJumpsPastTheExistingOne", "12,50", 0, 0, u',', 2, Action::Done, "12,50", 3, 0},
    {"SeparatorOverWholeSelectionTyped", "12,50", 0, 5, u',', 2, Action::Type, "12,50", 0, u','},
    {"SeparatorCutsWhatTheDecimalsCannotHold", "12345", 1, 0, u',', 2, Action::Type, "123", 1, u','},
    {"DigitAtTheEndOfCompleteDecimalsRefused", "3,14", 4, 0, u'5', 2, Action::Refuse, "", 0, 0},
    {"DigitInsideCompleteDecimalsMakesRoom", "3,14", 2, 0, u'9', 2, Action::Type, "3,1", 2, u'9'},
    {"DigitBeforeTheSeparatorTyped", "3,14", 1, 0, u'2', 2, Action::Type, "3,14", 1, u'2'},
    {"BackspaceAtTheEndWorks", "3,14", 4, 0, kBackspaceChar, 2, Action::Type, "3,14", 4, kBackspaceChar},
    {"BackspaceInsideDecimalsKeepsTheLastDigit", "3,14", 3, 0, kBackspaceChar, 2, Action::Type, "3,14", 3,
     kBackspaceChar},
    {"DigitOverSelectedDecimalsTyped", "3,14", 2, 2, u'7', 2, Action::Type, "3,14", 2, u'7'},
    {"IncompleteDecimalsTakeADigit", "3,1", 3, 0, u'5', 2, Action::Type, "3,1", 3, u'5'},
    // Regression: with the decimals complete, Ctrl+C and Ctrl+X without a selection used to
    // delete the last digit (or beep at the end) instead of copying.
    {"CopyInsideCompleteDecimalsKeepsTheText", "3,14", 2, 0, kCopyChar, 2, Action::Type, "3,14", 2, kCopyChar},
    {"CopyAtTheEndOfCompleteDecimalsAccepted", "3,14", 4, 0, kCopyChar, 2, Action::Type, "3,14", 4, kCopyChar},
    {"CutWithoutSelectionKeepsTheText", "3,14", 3, 0, kCutChar, 2, Action::Type, "3,14", 3, kCutChar},
    {"CopyBeforeTheMinusAccepted", "-12", 0, 0, kCopyChar, 2, Action::Type, "-12", 0, kCopyChar},
};

INSTANTIATE_TEST_SUITE_P(Keys, NumKeyFilterTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadingCase {
    const char* name;
    const char* text;
    double value;
};

class NumEditReadingTest : public ::testing::TestWithParam<ReadingCase> {};

// The reading never fails: text without a digit gives 0, and characters that have no meaning are
// skipped.
TEST_P(NumEditReadingTest, ReadsTheTextAsANumber)
{
    const double value = numEditValue(QString::fromUtf8(GetParam().text), QLatin1Char(','));
    EXPECT_DOUBLE_EQ(value, GetParam().value);
    // A negative zero compares equal to zero, so the check above cannot see it; the sign bit can.
    EXPECT_FALSE(std::signbit(value) && value == 0) << "a negative zero";
}

// Full stops are dropped as thousands and the first comma starts the decimals, so 1.234,56 gives
// 1234.56 and 1,2,3 gives 1.23. The minus counts only as the very first character: a blank before
// it turns -5 into 5, and 12-3 reads as 123.
const ReadingCase kReadingCases[] = {
    {"Empty", "", 0},
    {"MinusAlone", "-", 0},
    {"Thousands", "1.234,56", 1234.56},
    {"NegativeThousands", "-1.234,56", -1234.56},
    {"BlankBeforeTheMinus", " -5", 5},
    {"SecondSeparatorIgnored", "1,2,3", 1.23},
    {"LettersDropped", "R$ 12,5 kg", 12.5},
    {"NegativeZero", "-0,00", 0},
    {"TrailingSeparator", "12,", 12},
    {"LeadingSeparator", ",5", 0.5},
    {"MinusInTheMiddleIgnored", "12-3", 123},
};

INSTANTIATE_TEST_SUITE_P(Texts, NumEditReadingTest, ::testing::ValuesIn(kReadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::lookup
