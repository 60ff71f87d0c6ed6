/*
 * Exports the rows of a table view's query to a spreadsheet file the user chooses, and offers this
 * as a context-menu entry. The entry asks its callbacks for the query and the columns at the
 * moment of the click and hands them to exportToSheet, which picks the file, reads the result to
 * its end, writes it and tells how many rows went out. The column list comes from
 * visibleSheetColumns, which sheetColumns uses for a DataGrid by supplying a maker for each
 * column. Reading has to finish before writing starts, because the total shown while writing is
 * the query's record count.
 */
#include "grid_export.h"

#include "context_menu.h"
#include "data_grid.h"
#include "dialog_service.h"
#include "event_guard.h"
#include "export_folder.h"
#include "progress_service.h"
#include "platform/core/number_format.h"
#include "platform/data/query.h"
#include "platform/spreadsheet/sheet_export.h"

#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace erp {

// The ellipsis at the end is a single character, which exportToSheet takes off with chopped(1); a
// caption ending in three dots would need another count.
const QString kExportarParaPlanilha = QStringLiteral("Exportar para planilha…");

namespace {

const QString kXlsxFilter = QStringLiteral("Planilha do Excel (*.xlsx)");
// withExtension compares the filter the dialog returns with this text, so the dialog must be given
// exactly this string.
const QString kCsvFilter = QStringLiteral("Texto separado por ponto e vírgula (*.csv)");
// Rows read per step while reading the whole result, between two looks at the cancel button.
constexpr int kRowsPerRead = 5000;
// Rows written between two progress texts.
constexpr qint64 kRowsPerReport = 1000;

QString count(qint64 n)
{
    return formatFloat(QStringLiteral("#,##0"), static_cast<double>(n));
}

// A file name from a window title: without the characters file systems refuse.
QString fileNameFrom(const QString& name)
{
    QString file = name.trimmed();
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    // Replaces one character by one, control characters included: "Notas 01/02" becomes "Notas
    // 01_02".
    for (QChar& ch : file)
        if (refused.contains(ch) || ch.unicode() < 32)
            ch = u'_';
    return file.isEmpty() ? QStringLiteral("Planilha") : file;
}

// The path chosen, with the extension of the kind chosen when the name has none of ours.
QString withExtension(QString path, const QString& filter)
{
    const bool named = path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive) ||
                       path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    // A typed extension wins over the filter: "vendas.csv" stays so under the Excel filter.
    // "vendas" becomes "vendas.csv" under the CSV filter and "vendas.xlsx" under any other.
    if (!named)
        path += filter == kCsvFilter ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    return path;
}

// Reads the rest of the result; false when the user cancelled.
bool readEveryRow(Query& query, Progress& progress)
{
    // How many rows there are is known only after the last read; exportToSheet sets the total
    // then.
    progress.setTotal(0);
    while (!query.fetchedAll()) {
        // Asked before each read, so a cancel takes effect between two steps. A result already
        // read whole skips the loop and counts as success.
        if (!progress.report(query.recordCount(),
                             QStringLiteral("Lendo as linhas… %1").arg(count(query.recordCount()))))
            return false;
        query.fetchMore(kRowsPerRead);
    }
    return true;
}

int widthInCharacters(const QTableView& view, int column)
{
    // At least 1, as the width is divided by it.
    const int average = std::max(1, view.fontMetrics().averageCharWidth());
    // A section of 120 pixels with characters of 7 gives 120 / 7 + 1 = 18; very narrow columns get
    // 4.
    return std::max(4, view.horizontalHeader()->sectionSize(column) / average + 1);
}

}  // namespace

std::vector<SheetColumn> visibleSheetColumns(const QTableView& view,
                                             const std::function<std::optional<SheetColumn>(int column)>& columnFor)
{
    std::vector<SheetColumn> columns;
    const QHeaderView& header = *view.horizontalHeader();
    // Goes by visual position, so columns the user dragged elsewhere are exported where they are
    // seen.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (logical < 0 || view.isColumnHidden(logical))
            continue;
        if (std::optional<SheetColumn> column = columnFor(logical)) {
            // Set after columnFor returns, so the width on screen replaces any width it chose.
            column->widthChars = widthInCharacters(view, logical);
            columns.push_back(std::move(*column));
        }
    }
    return columns;
}

std::vector<SheetColumn> sheetColumns(const DataGrid& grid)
{
    const Query* query = grid.gridModel().query();
    if (!query)
        return {};
    return visibleSheetColumns(grid, [&](int index) -> std::optional<SheetColumn> {
        const GridColumn& c = grid.column(index);
        const Field* field = query->findField(c.fieldName);
        // A column whose field the query lacks has no values to write and is left out.
        if (!field)
            return std::nullopt;
        SheetColumn column = sheetColumnFor(*field, c.caption, c.displayFormat);
        // The column's own kind replaces the one sheetColumnFor chose for the field.
        if (c.kind == GridColumn::Kind::CheckBox) {
            column.kind = SheetKind::Tick;
            column.checkedValue = c.checkedValue;
        } else if (c.kind == GridColumn::Kind::PickList) {
            column.kind = SheetKind::Text;
        }
        return column;
    });
}

std::optional<QString> exportToSheet(Query& query, const std::vector<SheetColumn>& columns, const QString& name)
{
    const DialogService::SaveFileAnswer answer = saveFileName(
        {kExportarParaPlanilha.chopped(1), QDir(exportFolder()).filePath(fileNameFrom(name) + QStringLiteral(".xlsx")),
         kXlsxFilter + QStringLiteral(";;") + kCsvFilter});
    if (answer.path.isEmpty())
        return std::nullopt;
    // Remembered before the reading starts, so the folder is kept even when the export is then
    // cancelled.
    rememberExportFolder(answer.path);
    const QString path = withExtension(answer.path, answer.filter);

    qint64 rows = 0;
    {
        // Closed before the message below, which would otherwise show over it.
        const std::unique_ptr<Progress> progress = progressService().start(kExportarParaPlanilha.chopped(1));
        if (!readEveryRow(query, *progress))
            return std::nullopt;
        rows = query.recordCount();
        progress->setTotal(rows);
        const bool written = exportSheet(query, columns, path, sheetFormatFor(path), [&](qint64 done) {
            // Between reports only the cancel flag is checked, which keeps the texts few: 2500
            // rows are reported at 1000, 2000 and 2500.
            if (done % kRowsPerReport != 0 && done != rows)
                return !progress->cancelled();
            return progress->report(done, QStringLiteral("Gravando a linha %1 de %2…").arg(count(done), count(rows)));
        });
        if (!written)
            return std::nullopt;
    }
    messageDlg(QStringLiteral("%1 para %2.")
                   .arg(countText(rows, QStringLiteral("linha exportada"), QStringLiteral("linhas exportadas")),
                        QDir::toNativeSeparators(path)),
               MsgKind::Information, MsgButtons::Ok);
    return path;
}

std::function<void(QMenu&)> exportEntry(QTableView& view, const std::function<Query*()>& query,
                                        const std::function<std::vector<SheetColumn>()>& columns)
{
    // The view is held by reference and must outlive the returned function; the two callbacks are
    // copied.
    return [&view, query, columns](QMenu& menu) {
        QAction* action = menu.addAction(kExportarParaPlanilha);
        Query* q = query();
        action->setEnabled(q && q->active());
        // The query is asked for again, since it may have closed while the menu was open. With the
        // view as context, the connection ends when the view is destroyed.
        QObject::connect(action, &QAction::triggered, &view, guard([&view, query, columns] {
            if (Query* current = query(); current && current->active())
                exportToSheet(*current, columns(), view.window()->windowTitle());
        }));
    };
}

void addExportEntry(QTableView& view, const std::function<Query*()>& query,
                    const std::function<std::vector<SheetColumn>()>& columns)
{
    addContextMenuEntries(view, exportEntry(view, query, columns));
}

}  // namespace erp
