#include "sheet_export.h"

#include "pending_file.h"
#include "platform/core/errors.h"
#include "platform/core/variant.h"
#include "platform/data/query.h"
#include "sheet_writer.h"

namespace erp {

namespace {

// The rows below the title a .xlsx sheet holds (Excel's last row is 1,048,576).
constexpr qint64 kXlsxMaxRows = 1048575;

// Makes exactly one writer call per value, because each call moves the writer to the next column.
// The column's kind is checked against the value's own type; on a mismatch the switch is left and
// the value goes out as text.
void writeValue(SheetWriter& writer, const SheetColumn& column, const Variant& value)
{
    // Tested before the kind, so an empty Tick value gives an empty cell, not "Não".
    if (value.isNullOrEmpty()) {
        writer.blank();
        return;
    }
    switch (column.kind) {
    case SheetKind::Tick:
        writer.text(value.toString().compare(column.checkedValue, Qt::CaseInsensitive) == 0
                        ? QStringLiteral("Sim")
                        : QStringLiteral("Não"));
        return;
    case SheetKind::Number:
        if (value.isNumeric()) {
            writer.number(value.toDouble());
            return;
        }
        break;
    case SheetKind::Date:
        if (value.type() == Variant::Type::DateTime) {
            // The module's "no date" (day 0 or before) is no date in a spreadsheet either.
            if (value.toDateTime().isMissing())
                writer.blank();
            else
                writer.date(value.toDateTime().days);
            return;
        }
        break;
    case SheetKind::Auto:
        if (value.isNumeric()) {
            writer.number(value.toDouble());
            return;
        }
        if (value.type() == Variant::Type::DateTime && !value.toDateTime().isMissing()) {
            writer.date(value.toDateTime().days);
            return;
        }
        break;
    case SheetKind::Text:
        break;
    }
    writer.text(value.toString());
}

}  // namespace

SheetFormat sheetFormatFor(const QString& path)
{
    // "Dados.CSV" gives Csv, "dados.csv.bak" gives Xlsx.
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? SheetFormat::Csv : SheetFormat::Xlsx;
}

bool exportSheet(const Query& query, const std::vector<SheetColumn>& columns, const QString& path,
                 SheetFormat format, const std::function<bool(qint64 written)>& progress)
{
    const int rows = query.recordCount();
    if (format == SheetFormat::Xlsx && rows > kXlsxMaxRows)
        throw Error(QStringLiteral("Uma planilha .xlsx comporta até 1.048.575 linhas; exporte para .csv."));
    PendingFile file(path);
    std::unique_ptr<SheetWriter> writer =
        format == SheetFormat::Xlsx ? xlsxSheetWriter(file.path(), columns) : csvSheetWriter(file.path(), columns);
    for (int row = 0; row < rows; ++row) {
        if (progress && !progress(row))
            return false;
        for (const SheetColumn& column : columns)
            writeValue(*writer, column, query.rowValue(row, column.field));
        writer->endRow();
    }
    if (progress && !progress(rows))
        return false;
    writer->finish();
    // The last look at the cancel button comes with the file complete under its temporary name:
    // a cancel pressed while it was being completed (a large .xlsx takes seconds to compress)
    // still leaves no file; after this look it comes too late, and the export has finished.
    if (progress && !progress(rows))
        return false;
    file.commit();
    return true;
}

}  // namespace erp
