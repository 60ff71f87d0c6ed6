/*
 * Holds money rounding to the decimal digits a person would write down, not to the binary value
 * beneath them. R2 and roundHalfAwayFromZero send a half away from zero, while roundCentsHalfEven
 * sends it to the even cent. Decimal carries sums, differences and products exactly and rounds
 * once, at the end. RoundCase rows serve three fixtures, so an expected value holds only for the
 * function its table is run with.
 */
#include "platform/core/decimal.h"
#include "platform/core/rounding.h"

#include <gtest/gtest.h>

namespace erp {
namespace {

struct RoundCase {
    const char* name;
    double value;
    double expected;
};

class R2Test : public ::testing::TestWithParam<RoundCase> {};

TEST_P(R2Test, TwoDecimalsHalfAwayFromZero)
{
    EXPECT_DOUBLE_EQ(R2(GetParam().value), GetParam().expected) << GetParam().value;
}

const RoundCase kR2Cases[] = {
    {"AdditionOfTwoAndAHalfPercent", 24.99975, 25.00},
    {"NegativeHalfCent", -0.005, -0.01},
    {"BelowHalfCent", 1000.004, 1000.00},
    {"PositiveHalfCent", 0.005, 0.01},
    {"Exact", 12.34, 12.34},
    {"Zero", 0, 0},
    {"NegativeBelowHalf", -2.344, -2.34},
    // Regression: R2 shifted the binary double, so true halves of a cent fell below the half.
    {"OneAndHalfCent", 1.005, 1.01},
    {"CarryToTheUnit", 9.995, 10.00},
    {"FourAndHalfCent", 4.015, 4.02},
    {"ThreeTimesTwentySevenSeventyFive", 3 * 27.775, 83.33},
    {"NegativeOneAndHalfCent", -1.005, -1.01},
};

INSTANTIATE_TEST_SUITE_P(Values, R2Test, ::testing::ValuesIn(kR2Cases),
                         [](const auto& info) { return std::string(info.param.name); });

class RoundDecimalTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundDecimalTest, RoundsTheDecimalValue)
{
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(GetParam().value, 2), GetParam().expected);
}

const RoundCase kDecimalCases[] = {
    {"BinaryBelowHalf", 50.025, 50.03},  // 50.025 is 50.02499999... in binary
    {"OneAndHalfCent", 1.005, 1.01},
    {"Negative", -1.005, -1.01},
    {"Carry", 9.995, 10.00},
    {"Down", 3.14159, 3.14},
};

INSTANTIATE_TEST_SUITE_P(Values, RoundDecimalTest, ::testing::ValuesIn(kDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundDecimal, OtherPlaces)
{
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(-2.5, 0), -3.0);
    // Negative places round to the left of the point: -2 means whole hundreds.
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(1234.5678, -2), 1200.0);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(0.00049, 3), 0.0);
}

class HalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(HalfEvenTest, WholeCentsHalvesToEven)
{
    EXPECT_DOUBLE_EQ(roundCentsHalfEven(GetParam().value), GetParam().expected);
}

// 12.5 cents lies between 12 and 13 and goes to 12; 37.5 lies between 37 and 38 and goes to 38.
// 10.006 is 1000.6 cents, not a half, so it simply goes to the nearest.
const RoundCase kHalfEvenCases[] = {
    {"HalfDownToEven", 0.125, 0.12},  // 12.5 cents is exact in binary
    {"HalfUpToEven", 0.375, 0.38},
    {"NotAHalf", 10.006, 10.01},
    {"Negative", -0.125, -0.12},
};

INSTANTIATE_TEST_SUITE_P(Values, HalfEvenTest, ::testing::ValuesIn(kHalfEvenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Exact arithmetic on decimal values, rounded to the cent at the end.
struct ArithmeticCase {
    const char* name;
    double a;
    char op;  // '*', '+' or '-'
    double b;
    double cents;  // the result to the cent
};

class DecimalArithmeticTest : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(DecimalArithmeticTest, KeepsEveryDigitUntilTheCent)
{
    const ArithmeticCase& c = GetParam();
    const Decimal a = Decimal::fromDouble(c.a);
    const Decimal b = Decimal::fromDouble(c.b);
    // An operator other than '*' or '+' is taken as a subtraction, so a mistyped row would not be
    // reported as such.
    const Decimal r = c.op == '*' ? a.times(b) : c.op == '+' ? a.plus(b) : a.minus(b);
    // Exact comparison on purpose: a result rounded to the cent must turn into the very double
    // that the literal stands for.
    EXPECT_EQ(r.roundedTo(2).toDouble(), c.cents) << c.a << ' ' << c.op << ' ' << c.b;
}

// The last row needs 14 digits before rounding: 99999999999.999, which then carries all the way
// up. In the negative product, -0.5025 is below the half cent and stays at -0.50.
const ArithmeticCase kArithmeticCases[] = {
    // 103483697.25499...: in binary and cut to 15 digits the product read as a half cent.
    {"LargeProductBelowTheHalf", 14370.1948, '*', 7201.2731, 103483697.25},
    {"ProductOnTheHalf", 1.5, '*', 0.67, 1.01},
    {"NegativeProduct", -2.5, '*', 0.201, -0.50},
    {"ProductOfZero", 0, '*', 123.45, 0},
    {"SumCarriesIntoANewDigit", 999999999.995, '+', 0.005, 1000000000.00},
    {"SumOfOpposites", 12.34, '+', -12.34, 0},
    {"DifferenceChangesSign", 1.25, '-', 3.5, -2.25},
    {"DifferenceOfVeryDifferentScales", 100000000000.0, '-', 0.001, 100000000000.00},
};

INSTANTIATE_TEST_SUITE_P(Values, DecimalArithmeticTest, ::testing::ValuesIn(kArithmeticCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp
