/*
 * Checks number formatting and parsing against fixed expected texts: formatting by pattern,
 * formatting without one, parsing that returns or throws, and counts put in words. Most formatting
 * checks are table driven: a struct holds one case, a parameterised suite runs it, and the case
 * name becomes part of the test name, so it must be unique within its table and hold no spaces or
 * punctuation. The expected texts assume settings with a comma for decimals and a dot for
 * thousands; one test sets other separators for its own scope.
 */
#include "platform/core/errors.h"
#include "platform/core/format_settings.h"
#include "platform/core/number_format.h"

#include <gtest/gtest.h>

namespace erp {
namespace {

struct FormatCase {
    const char* name;
    const char* pattern;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatTest, FormatsLikeTheToolkit)
{
    const FormatCase& c = GetParam();
    // Pattern and value are added to the failure text because the case name alone does not show
    // what was formatted.
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value).toStdString(), c.expected)
        << c.pattern << " with " << c.value;
}

// Halves round away from zero on the decimal digits as written, not on the stored binary: 2.675 is
// held slightly below that figure and must still give 2,68. The section is chosen after rounding,
// so 0.004 under two decimals counts as zero and takes the third section.
const FormatCase kFormatCases[] = {
    {"Thousands", "###,###,##0.00", 1234.5, "1.234,50"},
    {"Zero", "###,###,##0.00", 0, "0,00"},
    {"Millions", "###,###,##0.00", 1234567.891, "1.234.567,89"},
    {"MoreDigitsThanPlaceholders", "###,###,##0.00", 12345678901.0, "12.345.678.901,00"},
    {"NegativeWithoutSection", "###,###,##0.00", -1234.5, "-1.234,50"},
    {"FourDecimals", "###,###,##0.0000", 12.34567, "12,3457"},
    {"WideAmount", "##,###,###,##0.00", 98765432.1, "98.765.432,10"},
    {"NegativeSection", "#,0.00;-#,0.00", -1234.5, "-1.234,50"},
    {"NegativeSectionOwnText", "#,0.00;(#,0.00)", -1234.5, "(1.234,50)"},
    {"PositiveWithTwoSections", "#,0.0000;-#,0.0000", 1234.5, "1.234,5000"},
    {"ZeroSection", "0.00;-0.00;'zero'", 0.004, "zero"},
    {"EmptyZeroSectionFallsBack", "0.00;-0.00;", 0, "0,00"},
    {"OptionalDecimals", "#.##", 1.5, "1,5"},
    {"OptionalDecimalsWhole", "#.##", 1024, "1024"},
    {"OptionalDecimalsFraction", "#.##", 0.5, ",5"},
    {"OptionalDecimalsRounded", "#.##", 1.005, "1,01"},
    {"HalfAwayFromZero", "0.00", 0.125, "0,13"},
    {"NegativeHalfAwayFromZero", "0.00", -0.125, "-0,13"},
    {"DecimalHalfNotBinary", "0.00", 2.675, "2,68"},
    {"CarryIntoNewDigit", "#,##0.00", 999.995, "1.000,00"},
    {"NegativeRoundsToZero", "0.00", -0.001, "0,00"},
    {"LeadingZeroPad", "0000", 42, "0042"},
    {"QuotedLiteral", "'R$ '#,##0.00", 10, "R$ 10,00"},
    {"OtherLiteralsKept", "#,##0.00 kg", 1500, "1.500,00 kg"},
    {"NoDecimalsRounds", "#,##0", 2.5, "3"},
};

INSTANTIATE_TEST_SUITE_P(Patterns, FormatFloatTest, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatFloat, FollowsTheFormatSettings)
{
    FormatSettings us;
    us.decimalSeparator = QLatin1Char('.');
    us.thousandSeparator = QLatin1Char(',');
    // Must be declared before the call so that the US separators are in force while it formats;
    // the same pattern and value give 1.234,50 in the Thousands case.
    ScopedFormatSettings scoped(us);
    EXPECT_EQ(formatFloat(QStringLiteral("###,###,##0.00"), 1234.5), QStringLiteral("1,234.50"));
}

struct GeneralCase {
    const char* name;
    double value;
    const char* expected;
};

class FloatToStrTest : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(FloatToStrTest, GeneralFormat)
{
    EXPECT_EQ(floatToStr(GetParam().value).toStdString(), GetParam().expected);
}

// 0.1 + 0.2 is stored as slightly more than 0.3, so the plain 0,3 requires rounding to fewer
// digits than a double can show. Very large and very small values switch to an exponent, while
// 0.0012 stays in plain notation.
const GeneralCase kGeneralCases[] = {
    {"Whole", 1234, "1234"},       {"Fraction", 1234.5, "1234,5"},  {"Small", 0.1, "0,1"},
    {"Negative", -2.25, "-2,25"},  {"Zero", 0, "0"},                {"BinaryNoise", 0.1 + 0.2, "0,3"},
    {"Huge", 1e20, "1E20"},        {"Tiny", 0.00001234, "1,234E-5"},
    // Used to drop the zeros after the comma below 0.1: 0.03 came out "0,0".
    {"HundredthsBelowOneTenth", 0.03, "0,03"}, {"LeadingZerosKept", 0.0012, "0,0012"},
    {"NegativeHundredths", -0.04, "-0,04"},
};

INSTANTIATE_TEST_SUITE_P(Values, FloatToStrTest, ::testing::ValuesIn(kGeneralCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseNumber, AcceptsTheSettingsDecimalSeparatorOnly)
{
    EXPECT_EQ(tryStrToFloat(QStringLiteral("1234,5")), 1234.5);
    EXPECT_EQ(tryStrToFloat(QStringLiteral(" -0,25 ")), -0.25);
    EXPECT_EQ(tryStrToFloat(QStringLiteral("1E3")), 1000.0);
    EXPECT_FALSE(tryStrToFloat(QStringLiteral("1.234,5")));  // no thousands separator
    EXPECT_FALSE(tryStrToFloat(QStringLiteral("")));
    EXPECT_FALSE(tryStrToFloat(QStringLiteral("abc")));
    // A sign alone is no number, and a sign in the middle rejects the whole text instead of
    // returning the 1 read before it.
    EXPECT_FALSE(tryStrToFloat(QStringLiteral("-")));
    EXPECT_FALSE(tryStrToFloat(QStringLiteral("1-2")));
}

TEST(ParseNumber, IntegersRefuseDecimalsAndKeepFullPrecision)
{
    EXPECT_EQ(tryStrToInt(QStringLiteral("42")), 42);
    EXPECT_EQ(tryStrToInt(QStringLiteral("-7")), -7);
    // This is 2^53 + 1, the first whole number a double cannot hold; parsing by way of floating
    // point would return 9007199254740992.
    EXPECT_EQ(tryStrToInt(QStringLiteral("9007199254740993")), 9007199254740993LL);
    EXPECT_FALSE(tryStrToInt(QStringLiteral("4,2")));
    // Twenty digits exceed the 64-bit range of about 9.2E18, so overflow must give no value rather
    // than a wrapped or clamped one.
    EXPECT_FALSE(tryStrToInt(QStringLiteral("99999999999999999999")));
}

TEST(ParseNumber, RaisingFormsQuoteTheText)
{
    try {
        strToFloat(QStringLiteral("12x"));
        // Reached only when strToFloat returns normally. The try block stands in for EXPECT_THROW
        // because the message is inspected as well.
        FAIL() << "expected a conversion error";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'12x'")));
    }
    EXPECT_THROW(strToInt(QStringLiteral("")), ConversionError);
}

// Counts said in words: one takes the singular, the thousands are grouped ("1 linhas exportadas"
// and "600169 registros" used to be shown).
struct CountCase {
    const char* name;
    qint64 count;
    const char* expected;
};

class CountTextTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTextTest, SaysTheCountWithItsNoun)
{
    const CountCase& c = GetParam();
    // Both forms are passed whole because the plural changes both words, not just the last.
    EXPECT_EQ(countText(c.count, QStringLiteral("linha exportada"), QStringLiteral("linhas exportadas")).toStdString(),
              c.expected);
}

// Zero takes the plural, just as two does.
const CountCase kCountCases[] = {
    {"None", 0, "0 linhas exportadas"},
    {"One", 1, "1 linha exportada"},
    {"Two", 2, "2 linhas exportadas"},
    {"Thousands", 1234, "1.234 linhas exportadas"},
    {"HundredsOfThousands", 600169, "600.169 linhas exportadas"},
    {"Millions", 1000000, "1.000.000 linhas exportadas"},
};

INSTANTIATE_TEST_SUITE_P(Counts, CountTextTest, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp
