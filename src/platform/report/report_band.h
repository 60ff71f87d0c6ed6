#pragma once
// Band: one horizontal strip of a report (a header, a detail line, a footer) being composed.
// Positions are in millimetres from the band's top-left corner; the layout moves the band to
// its place on a page. The band is as high as its lowest item, or its minimum height.
//
// A text never overruns its area: the band decides once, for every text it takes, how it fits
// (Fit) and keeps it as lines that each hold whole at their font. A band may name stretches in
// which the layout may split it across pages (a list of conditions); elsewhere it stays whole.

#include "report_page.h"

#include <optional>
#include <vector>

namespace erp::report {

// How a text keeps inside its width.
enum class Fit {
    Elide,   // one line, ended with "…" when longer (labels and one-line fields)
    Shrink,  // one line, at a smaller size when wider (figures: never a digit less)
    Wrap,    // as many lines as it needs, the band growing with them
};

class Band {
public:
    explicit Band(double widthMm, double minHeightMm = 0) : width_(widthMm), minHeight_(minHeightMm) {}

    double width() const { return width_; }
    double height() const;
    void setMinHeight(double mm) { minHeight_ = mm; }
    const std::vector<Item>& items() const { return items_; }
    bool isEmpty() const { return items_.empty(); }

    // Text in a column of width w at (x, y); gives its height.
    double text(double x, double y, double w, const QString& text, const FontSpec& font,
                HAlign align = HAlign::Left, Fit fit = Fit::Elide);
    void line(double x1, double y1, double x2, double y2, double widthMm = 0.2);
    void box(const QRectF& rectMm, const QColor& fill, double borderMm = 0);
    void frame(const QRectF& rectMm, double borderMm = 0.2) { box(rectMm, QColor(), borderMm); }
    void picture(const QRectF& rectMm, const QImage& image);
    // Adds another band's items below y (for composing a band from parts); gives its height.
    double append(const Band& other, double x, double y);

    // The layout may split the band at a height between fromMm and toMm (a single height when
    // they are equal) where no text or picture is cut; frames and lines crossing the split
    // close on both pages.
    void allowSplit(double fromMm, double toMm);
    // The lowest split at or above maxMm that leaves something above it, if any.
    std::optional<double> splitWithin(double maxMm) const;
    // The part above a split, and the part below it moved up to the top.
    Band above(double splitMm) const;
    Band below(double splitMm) const;

private:
    void grow(double bottomMm);

    double width_;
    double minHeight_;
    double bottom_ = 0;
    std::vector<Item> items_;
    std::vector<std::pair<double, double>> splits_;
};

}  // namespace erp::report
