#pragma once
// A column of a DataGrid: which field it shows and how. Plain settings, filled in by the window
// before the column is added (later changes take effect with DataGrid::columnsChanged).

#include "platform/core/variant.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace erp {

class Query;

// What a column's validate event receives and may change: the value the user entered (the
// handler may replace it), and, to refuse it, the error flag with the text to show.
struct GridValidation {
    Variant displayValue;
    QString errorText;
    bool error = false;
};

struct GridColumn {
    enum class Kind {
        Text,      // the field's display text; edited in a one-line editor
        CheckBox,  // ticked when the field's text equals checkedValue; a click toggles it
        PickList,  // text chosen from pickList
    };

    QString name;       // object name, e.g. "DBTVFornecedorENVIAR_ORDEM"
    QString fieldName;  // the query's field
    QString caption;    // header text; may be empty
    QString band;       // caption of the band over this column and its neighbours of the same band
    int width = 64;     // pixels; with fill on, the share of the width
    Kind kind = Kind::Text;
    bool readOnly = false;
    bool visible = true;
    bool fill = false;           // takes the room the other columns leave
    QString displayFormat;       // overrides the field's own display format
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    QStringList pickList;
    bool immediatePost = false;  // a change is posted at once
    bool footerSum = false;      // the footer shows the sum of the column's values
    QString footerFormat;        // format of the sum; empty: the column's display format
    // The cell's text as the window words it from the row it is on (the query's row dataRow,
    // whose value in this column is value): for a column whose text depends on other columns
    // of its row. Unset, the display format decides.
    std::function<QString(const Query& query, int dataRow, const Variant& value)> text;

    // Runs before a value the user entered is written; setting error refuses it.
    std::function<void(GridColumn& column, GridValidation& validation)> onValidate;
};

}  // namespace erp
