#pragma once
// Field data types and the session's type mapping rules: how a result column becomes a field,
// and how a value is converted to a field's or parameter's type.

#include "driver.h"
#include "platform/core/variant.h"

namespace erp {

enum class FieldType {
    Unknown,   // an expression whose type the driver could not tell: values kept as they come
    Int8,      // whole numbers of 1-2 digits
    Int16,     // 3-4 digits
    Int32,     // 5-8 digits
    Float,     // every other number
    DateTime,  // a TDateTime
    String,
    Memo,      // large text
    Blob,      // binary large object
};

// Number with scale > 0, unknown precision or more than 8 digits -> Float; scale 0 with 1-2,
// 3-4, 5-8 digits -> Int8, Int16, Int32; Date -> DateTime; Text -> String; Clob -> Memo;
// Blob -> Blob.
FieldType fieldTypeFor(const ColumnDesc& column);

QString fieldTypeName(FieldType type);
bool isIntegerType(FieldType type);
bool isNumericType(FieldType type);  // integers and Float
bool isLargeObjectType(FieldType type);

// Converts a value to the type: null and empty stay null, an empty text is null for every
// type but String and Memo. Raises ConversionError for a value the type cannot hold
// (a text that is no number, an integer out of the type's range).
Variant convertToFieldType(FieldType type, const Variant& value);

}  // namespace erp
