#pragma once
// Band: one horizontal strip of a report (a header, a detail line, a footer) being composed.
// Positions are in millimetres from the band's top-left corner; the layout moves the band to
// its place on a page. The band is as high as its lowest item, or its minimum height.

#include "report_page.h"

#include <vector>

namespace erp::report {

class Band {
public:
    explicit Band(double widthMm, double minHeightMm = 0) : width_(widthMm), minHeight_(minHeightMm) {}

    double width() const { return width_; }
    double height() const;
    void setMinHeight(double mm) { minHeight_ = mm; }
    const std::vector<Item>& items() const { return items_; }
    bool isEmpty() const { return items_.empty(); }

    // Text in a column of width w at (x, y); gives its height: one line, or with wrap as many
    // lines as the text needs.
    double text(double x, double y, double w, const QString& text, const FontSpec& font,
                HAlign align = HAlign::Left, bool wrap = false);
    void line(double x1, double y1, double x2, double y2, double widthMm = 0.2);
    void box(const QRectF& rectMm, const QColor& fill, double borderMm = 0);
    void frame(const QRectF& rectMm, double borderMm = 0.2) { box(rectMm, QColor(), borderMm); }
    void picture(const QRectF& rectMm, const QImage& image);
    // Adds another band's items below y (for composing a band from parts); gives its height.
    double append(const Band& other, double x, double y);

private:
    void grow(double bottomMm);

    double width_;
    double minHeight_;
    double bottom_ = 0;
    std::vector<Item> items_;
};

}  // namespace erp::report
