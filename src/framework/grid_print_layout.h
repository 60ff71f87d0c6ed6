#pragma once
// The printed list of a grid: what the grid shows (its visible columns and rows as displayed)
// and how its columns share the paper's width. No widget here.

#include <QString>
#include <QStringList>
#include <vector>

namespace erp {

struct GridPrintData {
    QString title;
    QStringList captions;           // one per visible column
    std::vector<int> widthsPx;      // the column widths on screen, in pixels
    std::vector<bool> alignRight;   // numbers are right-aligned
    std::vector<QStringList> rows;  // display texts, one list per row
};

// Column widths in millimetres: the screen widths scaled to fill the printable width.
std::vector<double> printColumnWidthsMm(const std::vector<int>& widthsPx, double printableWidthMm);

}  // namespace erp
