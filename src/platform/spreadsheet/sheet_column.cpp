#include "sheet_column.h"

#include "platform/data/field.h"
#include "platform/data/field_type.h"

namespace erp {

namespace {

// A number pattern's decimals (every digit place after the point of its first section) and
// whether it groups thousands.
void readNumberPattern(const QString& pattern, SheetColumn& column)
{
    const QString first = pattern.section(u';', 0, 0);
    const qsizetype point = first.indexOf(u'.');
    column.thousands = first.left(point < 0 ? first.size() : point).contains(u',');
    column.decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < first.size(); ++i)
            if (first[i] == u'0' || first[i] == u'#')
                ++column.decimals;
}

}  // namespace

SheetColumn sheetColumnFor(const Field& field, const QString& caption, const QString& pattern)
{
    SheetColumn column;
    column.caption = caption;
    column.field = field.index();
    const QString format = pattern.isEmpty() ? field.displayFormat() : pattern;
    const FieldType type = field.dataType();
    if (isNumericType(type)) {
        column.kind = SheetKind::Number;
        if (!format.isEmpty())
            readNumberPattern(format, column);
        else if (isIntegerType(type))
            column.decimals = 0;  // codes and counts: no grouping, as the grid shows them
    } else if (type == FieldType::DateTime) {
        column.kind = SheetKind::Date;
    } else if (type == FieldType::Unknown) {
        column.kind = SheetKind::Auto;
    }
    return column;
}

Decimal shownNumber(const SheetColumn& column, double value)
{
    const Decimal exact = Decimal::fromDouble(value);
    return column.decimals >= 0 ? exact.roundedTo(column.decimals) : exact;
}

}  // namespace erp
