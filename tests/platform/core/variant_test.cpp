/*
 * Fixes the rules of a value that carries its type at run time: how it names that type, converts
 * to text, number, date or boolean, and compares. Conversion is lenient with null, which reads as
 * zero or empty text, but throws ConversionError for text that is no number and for a number too
 * large for the integer. Equality is stricter than conversion: the text "1" converts to a number,
 * yet does not equal 1.
 */
#include "platform/core/errors.h"
#include "platform/core/variant.h"

#include <gtest/gtest.h>

namespace erp {
namespace {

using Type = Variant::Type;

TEST(Variant, NullEmptyAndEmptyTextAreThreeThings)
{
    const Variant null;
    const Variant empty = Variant::empty();
    const Variant emptyText(QString{});
    EXPECT_EQ(null.type(), Type::Null);
    EXPECT_EQ(empty.type(), Type::Empty);
    EXPECT_EQ(emptyText.type(), Type::Text);
    EXPECT_FALSE(null == empty);
    EXPECT_FALSE(null == emptyText);
    EXPECT_FALSE(empty == emptyText);
    EXPECT_TRUE(null == Variant());
    // Qt treats a null and an empty QString as equal, so this check accepts either.
    EXPECT_EQ(null.toString(), QString());
    EXPECT_EQ(null.toDouble(), 0.0);
}

struct ToStringCase {
    const char* name;
    Variant value;
    const char* expected;
};

class VariantToStringTest : public ::testing::TestWithParam<ToStringCase> {};

TEST_P(VariantToStringTest, ModuleFormats)
{
    EXPECT_EQ(GetParam().value.toString().toStdString(), GetParam().expected);
}

// A date at midnight prints without a time; with a time of day the seconds are printed too.
const ToStringCase kToStringCases[] = {
    {"Int16", Variant(std::int16_t{-12}), "-12"},
    {"Int32", Variant(123456), "123456"},
    {"Int64", Variant(std::int64_t{9007199254740993}), "9007199254740993"},
    {"Double", Variant(1234.5), "1234,5"},
    {"DoubleWhole", Variant(3.0), "3"},
    {"Date", Variant(TDateTime::fromParts(2025, 3, 15)), "15/03/2025"},
    {"DateTime", Variant(TDateTime::fromParts(2025, 3, 15, 10, 0, 5)), "15/03/2025 10:00:05"},
    {"Text", Variant(QStringLiteral("Razão")), "Razão"},
    {"Bool", Variant(true), "True"},
};

INSTANTIATE_TEST_SUITE_P(Values, VariantToStringTest, ::testing::ValuesIn(kToStringCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Variant, NumericConversions)
{
    EXPECT_EQ(Variant(QStringLiteral("12,5")).toDouble(), 12.5);
    // Fractions are cut toward zero, not rounded or floored: 12,9 gives 12, and -7.9 below gives
    // -7, not -8.
    EXPECT_EQ(Variant(QStringLiteral("12,9")).toInt(), 12);
    EXPECT_EQ(Variant(-7.9).toInt(), -7);
    EXPECT_EQ(Variant(QStringLiteral("9007199254740993")).toInt(), 9007199254740993LL);
    EXPECT_EQ(Variant(TDateTime(45731.5)).toDouble(), 45731.5);
    EXPECT_THROW(Variant(QStringLiteral("doze")).toDouble(), ConversionError);
    EXPECT_THROW(Variant(1e300).toInt(), ConversionError);
    EXPECT_EQ(Variant(QStringLiteral("15/03/2025")).toDateTime(), TDateTime::fromParts(2025, 3, 15));
    EXPECT_TRUE(Variant(QStringLiteral("true")).toBool());
    EXPECT_FALSE(Variant(0).toBool());
}

TEST(Variant, EqualityComparesNumbersByValueOnly)
{
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    EXPECT_TRUE(Variant(std::int16_t{5}) == Variant(std::int64_t{5}));
    EXPECT_FALSE(Variant(1) == Variant(QStringLiteral("1")));
    // Two integers have to be compared as integers. As doubles both would become 9007199254740992
    // and count as equal.
    EXPECT_FALSE(Variant(std::int64_t{9007199254740993}) == Variant(std::int64_t{9007199254740992}));
    EXPECT_TRUE(Variant(QStringLiteral("a")) == Variant(QStringLiteral("a")));
    EXPECT_FALSE(Variant(QStringLiteral("a")) == Variant(QStringLiteral("A")));
    EXPECT_TRUE(Variant(TDateTime(3)) == Variant(TDateTime(3)));
}

}  // namespace
}  // namespace erp
