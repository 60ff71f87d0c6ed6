#pragma once
// "Exportar para planilha…" of the module's grids: the user picks a file (.xlsx or .csv), every
// row of the grid's result is read (not only those the grid has shown), and the visible columns,
// in the order shown and with their titles, are written with typed values (see
// platform/spreadsheet/sheet_export.h). Both steps show a progress window that can cancel; a
// cancelled export writes nothing.

#include "platform/spreadsheet/sheet_column.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QTableView;

namespace erp {

class DataGrid;
class Query;

extern const QString kExportarParaPlanilha;  // the menu entry's caption

// The view's visible columns from left to right, each as columnFor makes it (none: left out).
std::vector<SheetColumn> visibleSheetColumns(const QTableView& view,
                                             const std::function<std::optional<SheetColumn>(int column)>& columnFor);

// The grid's visible columns as sheet columns: title, field, decimals of their display format.
std::vector<SheetColumn> sheetColumns(const DataGrid& grid);

// Asks for the file, proposing name (the window's title, say) in the folder of the user's last
// export (see export_folder.h), then reads and writes with progress and says where the rows
// went. Returns the file written, or nothing when the user gave up or cancelled.
std::optional<QString> exportToSheet(Query& query, const std::vector<SheetColumn>& columns, const QString& name);

// The context-menu entry of a view over query (disabled while the query is closed), for a
// window that opens its menus itself (see context_menu.h).
std::function<void(QMenu&)> exportEntry(QTableView& view, const std::function<Query*()>& query,
                                        const std::function<std::vector<SheetColumn>()>& columns);
// Adds that entry to the view's context menu.
void addExportEntry(QTableView& view, const std::function<Query*()>& query,
                    const std::function<std::vector<SheetColumn>()>& columns);

}  // namespace erp
