#pragma once
// Exports the rows a query holds to a spreadsheet file: a title row with the columns' captions,
// then one line per row, in the query's order, each value typed as its column says (numbers as
// numbers, dates as dates). The caller reads the rows first (every row of the result, not only
// those a grid has shown).
//
// The file is written under a temporary name and takes its own only when complete: a cancelled
// or failed export leaves no partial file, and a file it was to replace stays as it was.

#include "sheet_column.h"

#include <QString>
#include <functional>
#include <vector>

namespace erp {

class Query;

enum class SheetFormat { Xlsx, Csv };

// The format a file name asks for (its extension), .xlsx when it names none of ours.
SheetFormat sheetFormatFor(const QString& path);

// Gives false when progress (told the rows written so far) asked to stop: then nothing was
// written. Raises an Error when the file cannot be written, or a .xlsx would exceed Excel's rows.
bool exportSheet(const Query& query, const std::vector<SheetColumn>& columns, const QString& path,
                 SheetFormat format, const std::function<bool(qint64 written)>& progress = {});

}  // namespace erp
