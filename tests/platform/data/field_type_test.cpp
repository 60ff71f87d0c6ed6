/*
 * Checks the two steps that give a field its type: choosing a FieldType from a column's declared
 * SQL type, and converting a value to the variant type such a field holds. The first runs a table
 * of declarations through columnDescFromDeclaredType and fieldTypeFor; the second calls
 * convertToFieldType directly with accepted values, empty text and values that must raise. No
 * database is opened.
 */
#include "platform/core/errors.h"
#include "platform/data/field_type.h"
#include "platform/data/sqlite_driver.h"

#include <gtest/gtest.h>

namespace erp {
namespace {

struct MappingCase {
    const char* name;
    const char* declared;  // the column's declared type
    FieldType expected;
};

class TypeMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(TypeMappingTest, FollowsTheSessionRules)
{
    const MappingCase& c = GetParam();
    const FieldType actual = fieldTypeFor(columnDescFromDeclaredType(QString::fromUtf8(c.declared)));
    // Compares the names of the types rather than the enum values, so a failure prints readable
    // text along with the declaration.
    EXPECT_EQ(fieldTypeName(actual).toStdString(), fieldTypeName(c.expected).toStdString()) << c.declared;
}

// With no decimals the precision decides: 1 and 2 digits give Int8, 3 and 4 give Int16, 5 and 8
// give Int32. Nine digits already go to Float, though they would fit 32 bits, so the pair
// NUMBER(8) and NUMBER(9) guards that boundary. A number declared without precision is Float too.
const MappingCase kMappingCases[] = {
    {"Decimals", "NUMBER(15,2)", FieldType::Float},
    {"UnknownPrecision", "NUMBER", FieldType::Float},
    {"NineDigits", "NUMBER(9)", FieldType::Float},
    {"NineDigitsScaleZero", "NUMBER(9,0)", FieldType::Float},
    {"OneDigit", "NUMBER(1)", FieldType::Int8},
    {"TwoDigits", "NUMBER(2,0)", FieldType::Int8},
    {"ThreeDigits", "NUMBER(3)", FieldType::Int16},
    {"FourDigits", "NUMBER(4)", FieldType::Int16},
    {"FiveDigits", "NUMBER(5)", FieldType::Int32},
    {"EightDigits", "NUMBER(8)", FieldType::Int32},
    {"OracleInteger", "INTEGER", FieldType::Float},
    {"Float", "FLOAT", FieldType::Float},
    {"Date", "DATE", FieldType::DateTime},
    {"Varchar2", "VARCHAR2(40)", FieldType::String},
    {"Char", "CHAR(1)", FieldType::String},
    {"Clob", "CLOB", FieldType::Memo},
    {"Blob", "BLOB", FieldType::Blob},
    {"NoDeclaredType", "", FieldType::Unknown},
};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Columns, TypeMappingTest, ::testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldTypeConversion, GivesTheVariantTypeOfTheField)
{
    // Only the resulting type is checked here, not how 7.9 loses its fraction.
    EXPECT_EQ(convertToFieldType(FieldType::Int8, 7.9).type(), Variant::Type::Int8);
    EXPECT_EQ(convertToFieldType(FieldType::Int16, std::int64_t(300)).type(), Variant::Type::Int16);
    EXPECT_EQ(convertToFieldType(FieldType::Int32, QStringLiteral("123")).type(), Variant::Type::Int32);
    EXPECT_EQ(convertToFieldType(FieldType::Float, std::int32_t(2)).type(), Variant::Type::Double);
    EXPECT_EQ(convertToFieldType(FieldType::DateTime, 45000.5).type(), Variant::Type::DateTime);
    // Numbers turn into text with a decimal comma.
    EXPECT_EQ(convertToFieldType(FieldType::String, 1.5).toString(), QStringLiteral("1,5"));
}

TEST(FieldTypeConversion, EmptyTextIsNullForNumbersButTextForStrings)
{
    // Empty text means "no value" to a numeric field, while a string field keeps it as text.
    EXPECT_TRUE(convertToFieldType(FieldType::Float, QString()).isNull());
    EXPECT_EQ(convertToFieldType(FieldType::String, QString()).type(), Variant::Type::Text);
}

TEST(FieldTypeConversion, RaisesForValuesTheTypeCannotHold)
{
    // Int8 ends at 127 and Int32 at 2147483647, so 200 and 1e12 are out of range and must raise
    // rather than wrap.
    EXPECT_THROW(convertToFieldType(FieldType::Int8, std::int64_t(200)), ConversionError);
    EXPECT_THROW(convertToFieldType(FieldType::Int32, 1e12), ConversionError);
    EXPECT_THROW(convertToFieldType(FieldType::Float, QStringLiteral("abc")), ConversionError);
}

}  // namespace
}  // namespace erp
