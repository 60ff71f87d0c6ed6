#pragma once
// The printed list of a grid: what the grid shows (its visible columns and rows as displayed)
// and how it falls into pages. No widget here: the printer paints what this computes.

#include <QString>
#include <QStringList>
#include <utility>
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

// The rows of each page as [first, last) ranges: a page holds a header line and as many rows
// as fit under it. An empty list still prints one page (the header).
std::vector<std::pair<int, int>> pageRowRanges(int rowCount, double pageHeightMm, double headerHeightMm,
                                               double rowHeightMm);

}  // namespace erp
