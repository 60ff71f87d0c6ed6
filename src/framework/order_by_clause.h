#pragma once
// The statement text a title click gives a plain grid's query: ordered by the clicked column.

#include <QStringList>

namespace erp {

// Drops everything from the last line that carries the marker "/* Clausula ORDER BY */" (a
// marker on the first line does not count); without a marker appends "/* Clausula WHERE */".
// Then appends the marker and "ORDER BY" the field's name in double quotes.
QStringList orderedByColumn(QStringList lines, const QString& fieldName);

}  // namespace erp
