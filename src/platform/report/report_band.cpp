#include "report_band.h"

#include "report_fonts.h"

#include <algorithm>

namespace erp::report {

double Band::height() const
{
    return std::max(minHeight_, bottom_);
}

void Band::grow(double bottomMm)
{
    bottom_ = std::max(bottom_, bottomMm);
}

double Band::text(double x, double y, double w, const QString& text, const FontSpec& font, HAlign align,
                  bool wrap)
{
    const double h = wrap ? wrappedHeightMm(text, font, w) : lineHeightMm(font);
    items_.emplace_back(TextRun{QRectF(x, y, w, h), text, font, align, wrap});
    grow(y + h);
    return h;
}

void Band::line(double x1, double y1, double x2, double y2, double widthMm)
{
    items_.emplace_back(Line{QPointF(x1, y1), QPointF(x2, y2), widthMm});
    grow(std::max(y1, y2));
}

void Band::box(const QRectF& rectMm, const QColor& fill, double borderMm)
{
    items_.emplace_back(Box{rectMm, fill, borderMm});
    grow(rectMm.bottom());
}

void Band::picture(const QRectF& rectMm, const QImage& image)
{
    items_.emplace_back(Picture{rectMm, image});
    grow(rectMm.bottom());
}

double Band::append(const Band& other, double x, double y)
{
    const QPointF offset(x, y);
    for (const Item& item : other.items()) {
        std::visit(
            [&](auto moved) {
                using T = decltype(moved);
                if constexpr (std::is_same_v<T, Line>) {
                    moved.fromMm += offset;
                    moved.toMm += offset;
                } else {
                    moved.rectMm.translate(offset);
                }
                items_.emplace_back(std::move(moved));
            },
            item);
    }
    grow(y + other.height());
    return other.height();
}

}  // namespace erp::report
