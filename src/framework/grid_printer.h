#pragma once
// TGridPrinter (the windows' PrintGrid): the list of a grid's rows as listed, with its visible
// columns and their captions, laid out by the report layer and shown in the report preview
// window, which opens maximised and does not block the window that asked for it.

#include "grid_print_layout.h"
#include "platform/report/report_page.h"

#include <QObject>

class QTableView;
class TCF_PreviewXE;

class TGridPrinter : public QObject {
    Q_OBJECT
public:
    explicit TGridPrinter(QObject* AOwner = nullptr);

    // Opens the preview of the grid's rows; title: the report's heading (the window's caption).
    // The preview is a window of its own that closes and frees itself; it is returned for the
    // caller's information.
    TCF_PreviewXE* Preview(const QTableView& grid, const QString& title);

    // What the grid shows: visible columns, their captions and widths, rows as displayed.
    static erp::GridPrintData collect(const QTableView& grid, const QString& title);
    // The pages of the list: landscape A4, the title and page number on top of every page, the
    // column captions repeated under it.
    static erp::report::Document document(const erp::GridPrintData& data);
};
