#pragma once
// The finished pages of a report, independent of any device: every position and size is in
// millimetres from the page's top-left corner. The layout produces them; the PDF writer, the
// printer and the preview paint the same pages, and tests read them.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <variant>
#include <vector>

namespace erp::report {

// A font of the report's family (DejaVu Sans, see report_fonts.h) at a size in points.
struct FontSpec {
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
};

enum class HAlign { Left, Center, Right };

// One line of text inside a rectangle (mm) that holds it whole at its font: the band that made
// it broke longer texts into lines, shrank figures or ended labels with an ellipsis, so nothing
// is ever clipped when a page is painted.
struct TextRun {
    QRectF rectMm;
    QString text;
    FontSpec font;
    HAlign align = HAlign::Left;
};

// A straight line; widthMm is the pen's width.
struct Line {
    QPointF fromMm;
    QPointF toMm;
    double widthMm = 0.2;
};

// A rectangle, filled when fill is valid, framed when borderMm > 0.
struct Box {
    QRectF rectMm;
    QColor fill;
    double borderMm = 0;
};

// A picture scaled into its rectangle, keeping its proportions.
struct Picture {
    QRectF rectMm;
    QImage image;
};

using Item = std::variant<Box, Line, Picture, TextRun>;

// One page: its items in painting order (later items paint over earlier ones).
struct Page {
    std::vector<Item> items;
};

// Paper and margins in millimetres. Defaults: A4 portrait with quarter-inch margins.
struct PageSetup {
    QSizeF sizeMm{210, 297};
    double marginLeftMm = 6.35;
    double marginTopMm = 6.35;
    double marginRightMm = 6.35;
    double marginBottomMm = 6.35;
    bool landscape() const { return sizeMm.width() > sizeMm.height(); }
    // The printable area inside the margins.
    QRectF contentMm() const
    {
        return QRectF(marginLeftMm, marginTopMm, sizeMm.width() - marginLeftMm - marginRightMm,
                      sizeMm.height() - marginTopMm - marginBottomMm);
    }
};

struct Document {
    PageSetup setup;
    std::vector<Page> pages;
};

}  // namespace erp::report
