#pragma once
// Writes a sheet row by row into a file of one kind. The export (sheet_export.h) turns each
// value into one call; a writer only lays the cells out in its file's own terms.

#include "sheet_column.h"

#include <QString>
#include <memory>
#include <vector>

namespace erp {

class SheetWriter {
public:
    virtual ~SheetWriter() = default;
    // Each call writes one cell of the current row, in the columns' order.
    virtual void text(const QString& value) = 0;
    virtual void number(double value) = 0;     // with the column's decimals
    virtual void date(double serial) = 0;      // days since 30/12/1899, the time as the fraction
    virtual void blank() = 0;
    virtual void endRow() = 0;
    // Completes the file; raises an Error when it could not be written.
    virtual void finish() = 0;
};

// The title row is written at once. The xlsx writer freezes and filters it.
std::unique_ptr<SheetWriter> xlsxSheetWriter(const QString& path, const std::vector<SheetColumn>& columns);
std::unique_ptr<SheetWriter> csvSheetWriter(const QString& path, const std::vector<SheetColumn>& columns);

}  // namespace erp
