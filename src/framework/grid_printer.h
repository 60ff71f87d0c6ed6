#pragma once
// TGridPrinter (the windows' PrintGrid): the print preview of a grid's rows as listed, with
// its visible columns and their captions. The preview window opens maximised, through the
// modal service.

#include "grid_print_layout.h"

#include <QObject>

class QPainter;
class QPrinter;
class QTableView;

class TGridPrinter : public QObject {
    Q_OBJECT
public:
    explicit TGridPrinter(QObject* AOwner = nullptr);

    // Shows the preview of the grid's rows; title: the report's heading (the window's caption).
    void Preview(const QTableView& grid, const QString& title);

    // What the grid shows: visible columns, their captions and widths, rows as displayed.
    static erp::GridPrintData collect(const QTableView& grid, const QString& title);
    // Paints the pages onto a printer (or the preview's printer).
    static void paint(QPrinter& printer, const erp::GridPrintData& data);
};
