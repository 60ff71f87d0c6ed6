#pragma once
// What kind of control a widget is, in the terms the framework's rules use: the toolkit's plain
// database grid (a bare QTableView), the grid component pack's grids (every other item view,
// the data-aware grid among them) and multi-line text fields.

class QObject;
class QTableView;
class QWidget;

namespace erp {

// A bare QTableView: the plain database grid of the Enter rule and of read-only mode.
bool isPlainDbGrid(const QObject* object);
QTableView* asPlainDbGrid(QObject* object);
// Any other item view: the grids of the component pack.
bool isPackGrid(const QObject* object);
// A memo: QPlainTextEdit or QTextEdit.
bool isMultiLineText(const QObject* object);
// The control that holds the focus as the window's rules see it: an open cell editor belongs
// to its grid, anything else is itself.
QWidget* activeControl(QWidget* focused);
// Enabled, visible in its window and willing to take the focus.
bool canFocus(const QWidget* widget);

// Read-only state of a plain grid: no edit triggers. Making it writable again gives back the
// triggers it had before.
bool isGridReadOnly(const QTableView& grid);
void setGridReadOnly(QTableView& grid, bool readOnly);

}  // namespace erp
