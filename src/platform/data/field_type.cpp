/*
 * Decides which field type a result column gets and forces values into that type. The two halves
 * depend on each other: the type chosen from a column's declared digits sets the range that
 * convertToFieldType later enforces. Large objects and unknown types pass through without a range
 * check.
 */
#include "field_type.h"

#include "platform/core/errors.h"

#include <cmath>
#include <limits>

namespace erp {

FieldType fieldTypeFor(const ColumnDesc& column)
{
    switch (column.type) {
    case DbType::Number:
        // An integer type needs a known scale of 0 and 1 to 8 digits. Precision 8 with scale 0
        // gives Int32, while precision 9, or the unknown scale -1, gives Float.
        if (column.scale != 0 || column.precision <= 0 || column.precision > 8)
            return FieldType::Float;
        // Two digits reach at most 99, within the 127 of an Int8; three digits could reach 999 and
        // need Int16.
        if (column.precision <= 2)
            return FieldType::Int8;
        if (column.precision <= 4)
            return FieldType::Int16;
        return FieldType::Int32;
    case DbType::Date: return FieldType::DateTime;
    case DbType::Text: return FieldType::String;
    case DbType::Clob: return FieldType::Memo;
    case DbType::Blob: return FieldType::Blob;
    case DbType::Unknown: break;
    }
    return FieldType::Unknown;
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::Int8: return QStringLiteral("Int8");
    case FieldType::Int16: return QStringLiteral("Int16");
    case FieldType::Int32: return QStringLiteral("Int32");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    return {};
}

bool isIntegerType(FieldType type)
{
    return type == FieldType::Int8 || type == FieldType::Int16 || type == FieldType::Int32;
}

bool isNumericType(FieldType type)
{
    return isIntegerType(type) || type == FieldType::Float;
}

bool isLargeObjectType(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::Blob;
}

namespace {

template <typename T>
Variant integerOf(const Variant& value)
{
    // A fraction is truncated, as an integer field does with a double.
    const double d = value.toDouble();
    // The range is tested after truncation, so for Int8 127.9 is accepted as 127 while 128 raises.
    // NaN and infinity are refused here too, because casting a double that does not fit the
    // integer type is undefined behaviour.
    if (!std::isfinite(d) || std::trunc(d) < double(std::numeric_limits<T>::min())
        || std::trunc(d) > double(std::numeric_limits<T>::max()))
        throw ConversionError(QStringLiteral("%1 is not a valid value for a %2-bit integer")
                                  .arg(value.toString())
                                  .arg(sizeof(T) * 8));
    return static_cast<T>(std::trunc(d));
}

}  // namespace

Variant convertToFieldType(FieldType type, const Variant& value)
{
    if (value.isNullOrEmpty())
        return Variant();
    // A cleared text box thus becomes null in a number or date field instead of raising a
    // conversion error, while String and Memo keep the empty text as a value.
    if (value.type() == Variant::Type::Text && value.toString().isEmpty() && type != FieldType::String
        && type != FieldType::Memo && type != FieldType::Unknown)
        return Variant();
    switch (type) {
    case FieldType::Unknown: return value;
    case FieldType::Int8: return integerOf<std::int8_t>(value);
    case FieldType::Int16: return integerOf<std::int16_t>(value);
    case FieldType::Int32: return integerOf<std::int32_t>(value);
    case FieldType::Float: return value.toDouble();
    case FieldType::DateTime: return value.toDateTime();
    case FieldType::String:
    case FieldType::Memo: return value.type() == Variant::Type::Text ? value : Variant(value.toString());
    case FieldType::Blob: return value.toBytes();
    }
    return value;
}

}  // namespace erp
