#pragma once
// The printed list of a grid: what the grid shows (its visible columns and rows as displayed)
// and how its columns share the paper's width. No widget here.

#include "platform/report/report_page.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace erp {

struct GridPrintData {
    QString title;
    QStringList captions;           // one per visible column
    std::vector<int> widthsPx;      // the column widths on screen, in pixels
    std::vector<bool> alignRight;   // numbers are right-aligned
    std::vector<bool> stretch;      // the column takes the room the others leave on screen
    std::vector<QStringList> rows;  // display texts, one list per row
};

// Column widths in millimetres, as the grid sizes its columns on screen: each as wide as its
// caption and its widest text need (paddingMm on either side), and the room left to the columns
// that stretch (to every column alike when none does). Columns wider together than the paper
// are narrowed alike, and their texts end in an ellipsis.
std::vector<double> printColumnWidthsMm(const GridPrintData& data, const report::FontSpec& captionFont,
                                        const report::FontSpec& textFont, double paddingMm,
                                        double printableWidthMm);

}  // namespace erp
