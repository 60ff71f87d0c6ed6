/*
 * Gives one column of a query a typed face while holding no value itself: reads and writes go to
 * the query by column index, and only the description and display settings live here.
 */
#include "field.h"

#include "query.h"

#include "platform/core/date_format.h"
#include "platform/core/number_format.h"

namespace erp {

Field::Field(Query& query, int index, const ColumnDesc& column) : query_(query), index_(index)
{
    describe(column, index);
}

// Leaves the format, label, flags and events alone, so describing an existing field again keeps
// what the forms set on it.
void Field::describe(const ColumnDesc& column, int index)
{
    name_ = column.name;
    index_ = index;
    type_ = fieldTypeFor(column);
    size_ = column.size;
    precision_ = column.precision;
    scale_ = column.scale;
}

Variant Field::value() const
{
    return query_.fieldValue(index_);
}

void Field::setValue(const Variant& value)
{
    query_.setFieldValue(*this, value);
}

Variant Field::oldValue() const
{
    return query_.originalValue(index_);
}

bool Field::modifiedInEdit() const
{
    return query_.fieldModifiedInEdit(index_);
}

QString Field::formatValue(const Variant& value) const
{
    if (value.isNullOrEmpty())
        return QString();
    if (!displayFormat_.isEmpty()) {
        // A format on any other type, such as String, is ignored and the plain text is returned.
        if (isNumericType(type_))
            return formatFloat(displayFormat_, value.toDouble());
        if (type_ == FieldType::DateTime)
            return formatDateTime(displayFormat_, value.toDateTime());
    }
    return value.toString();
}

}  // namespace erp
