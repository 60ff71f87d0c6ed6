#pragma once
// A column of an exported sheet: its title, the query field its values come from, and how a
// spreadsheet should type and show them.

#include "platform/core/decimal.h"

#include <QString>

namespace erp {

class Field;

enum class SheetKind {
    Text,    // the value's text
    Number,  // a number, shown with the column's decimals
    Date,    // a date (with the time of day when the value has one)
    Tick,    // "Sim" when the value is the ticked one, "Não" otherwise
    Auto,    // typed value by value (a field whose type the driver could not tell)
};

struct SheetColumn {
    QString caption;
    int field = -1;  // the query's field index
    SheetKind kind = SheetKind::Text;
    int decimals = -1;        // Number: digits after the comma; -1: as the value comes
    bool thousands = false;   // Number: groups thousands
    QString checkedValue;     // Tick: the value that shows ticked
    int widthChars = 12;      // the column's width in characters
};

// The column for a field shown with a display pattern of the module ("###,###,##0.00",
// "#,0.0000;-#,0.0000", "dd/mm/yyyy"); an empty pattern: the field's own display format.
SheetColumn sheetColumnFor(const Field& field, const QString& caption, const QString& pattern = QString());

// A number of a Number column as the grid shows it: its decimal value (15 significant digits)
// rounded to the column's decimals, halves away from zero; with no decimals given, as it comes.
Decimal shownNumber(const SheetColumn& column, double value);

}  // namespace erp
