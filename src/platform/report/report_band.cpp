/*
 * Composes a strip of a report as a list of positioned items and cuts it in two when a page runs
 * out. The drawing calls append to one item list and push the band's bottom down, so call order
 * sets the painting order while the height follows the lowest extent. Text is fitted to its width
 * as it is added, so the splitting code meets only single lines that it must keep whole. For a
 * split, splitWithin picks the height, and above and below, given that same height, build the two
 * parts as new bands and leave this one unchanged.
 */
#include "report_band.h"

#include "report_fonts.h"

#include <algorithm>

namespace erp::report {
namespace {

// Tolerance in millimetres: positions are sums of doubles, so edges meant to touch may differ by a
// rounding error and must not count as a cut.
constexpr double kEps = 1e-6;

// The rectangle of an item that must not be cut (text, picture), if it is one.
std::optional<QRectF> whole(const Item& item)
{
    if (const auto* t = std::get_if<TextRun>(&item))
        return t->rectMm;
    if (const auto* p = std::get_if<Picture>(&item))
        return p->rectMm;
    return std::nullopt;
}

// A line's ends may come in either order, so its top is the smaller y.
double top(const Item& item)
{
    return std::visit(
        [](const auto& i) {
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, Line>)
                return std::min(i.fromMm.y(), i.toMm.y());
            else
                return i.rectMm.top();
        },
        item);
}

}  // namespace

double Band::height() const
{
    return std::max(minHeight_, bottom_);
}

void Band::grow(double bottomMm)
{
    bottom_ = std::max(bottom_, bottomMm);
}

double Band::text(double x, double y, double w, const QString& text, const FontSpec& font, HAlign align, Fit fit)
{
    const double lh = lineHeightMm(font);
    switch (fit) {
    case Fit::Wrap: {
        const QStringList lines = wrapLines(text, font, w);
        double yy = y;
        for (const QString& line : lines) {
            // A word that may not break and is wider than the column: smaller, never cut.
            const FontSpec fitted = shrunkToFit(line, font, w);
            // The smaller line is centred in the full line height: with lh 4 and lf 3 it starts
            // 0.5 lower. The step down stays lh, so line spacing does not depend on which words
            // were shrunk.
            const double lf = lineHeightMm(fitted);
            items_.emplace_back(TextRun{QRectF(x, yy + (lh - lf) / 2, w, lf), line, fitted, align});
            yy += lh;
        }
        grow(yy);
        return yy - y;
    }
    case Fit::Shrink: {
        const FontSpec fitted = shrunkToFit(text, font, w);
        // The smaller type keeps its line on the line of the others.
        const double lf = lineHeightMm(fitted);
        items_.emplace_back(TextRun{QRectF(x, y + (lh - lf) / 2, w, lf), text, fitted, align});
        break;
    }
    case Fit::Elide:
        items_.emplace_back(TextRun{QRectF(x, y, w, lh), elidedText(text, font, w), font, align});
        break;
    }
    grow(y + lh);
    return lh;
}

void Band::line(double x1, double y1, double x2, double y2, double widthMm)
{
    items_.emplace_back(Line{QPointF(x1, y1), QPointF(x2, y2), widthMm});
    // The pen's width does not count towards the band's height.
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

// The other band must not be this one, since the loop adds to items_ while walking the other's
// items. Its split stretches move down with its items, and its minimum height counts even where
// nothing is drawn.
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
    for (const auto& [from, to] : other.splits_)
        splits_.emplace_back(from + y, to + y);
    grow(y + other.height());
    return other.height();
}

void Band::allowSplit(double fromMm, double toMm)
{
    // A reversed stretch is ignored; equal ends allow a split at just that height.
    if (toMm >= fromMm)
        splits_.emplace_back(fromMm, toMm);
}

std::optional<double> Band::splitWithin(double maxMm) const
{
    // Candidates: the end of each stretch and the top of every item inside one.
    std::vector<double> candidates;
    for (const auto& [from, to] : splits_) {
        candidates.push_back(to);
        for (const Item& item : items_) {
            const double t = top(item);
            if (t >= from - kEps && t <= to + kEps)
                candidates.push_back(t);
        }
    }
    std::optional<double> best;
    for (const double c : candidates) {
        // A split at zero would leave nothing above it, so the layout could not advance.
        if (c <= kEps || c > maxMm + kEps || (best && c <= *best))
            continue;
        const bool inside = std::any_of(splits_.begin(), splits_.end(),
                                        [c](const auto& s) { return c >= s.first - kEps && c <= s.second + kEps; });
        // An item that only touches the split is not cut, and boxes and lines never block one.
        const bool cuts = std::any_of(items_.begin(), items_.end(), [c](const Item& item) {
            const std::optional<QRectF> r = whole(item);
            return r && r->top() < c - kEps && r->bottom() > c + kEps;
        });
        if (inside && !cuts)
            best = c;
    }
    return best;
}

Band Band::above(double splitMm) const
{
    Band part(width_);
    for (const Item& item : items_) {
        std::visit(
            [&](auto i) {
                using T = decltype(i);
                if constexpr (std::is_same_v<T, Line>) {
                    if (std::min(i.fromMm.y(), i.toMm.y()) > splitMm + kEps)
                        return;  // a rule on the split stays above it
                    // A vertical rule from 10 to 50 split at 30 ends at 30 here and runs from 0 to
                    // 20 in the part below.
                    i.fromMm.setY(std::min(i.fromMm.y(), splitMm));
                    i.toMm.setY(std::min(i.toMm.y(), splitMm));
                    part.items_.emplace_back(i);
                } else {
                    if (i.rectMm.top() >= splitMm - kEps)
                        return;
                    if (i.rectMm.bottom() > splitMm)
                        i.rectMm.setBottom(splitMm);  // only frames and boxes cross a split
                    part.items_.emplace_back(i);
                }
            },
            item);
    }
    for (const auto& [from, to] : splits_)
        if (from < splitMm)
            part.splits_.emplace_back(from, std::min(to, splitMm));
    // The part reaches down to the split even when its last item ends higher.
    part.grow(splitMm);
    return part;
}

Band Band::below(double splitMm) const
{
    Band part(width_);
    const QPointF up(0, -splitMm);
    for (const Item& item : items_) {
        std::visit(
            [&](auto i) {
                using T = decltype(i);
                if constexpr (std::is_same_v<T, Line>) {
                    // A horizontal rule on the split was kept by above, so it is dropped here and
                    // prints once.
                    if (std::max(i.fromMm.y(), i.toMm.y()) <= splitMm + kEps)
                        return;
                    i.fromMm.setY(std::max(i.fromMm.y(), splitMm));
                    i.toMm.setY(std::max(i.toMm.y(), splitMm));
                    i.fromMm += up;
                    i.toMm += up;
                    part.items_.emplace_back(i);
                } else {
                    if (i.rectMm.bottom() <= splitMm + kEps)
                        return;
                    if (i.rectMm.top() < splitMm)
                        i.rectMm.setTop(splitMm);
                    i.rectMm.translate(up);
                    part.items_.emplace_back(i);
                }
            },
            item);
    }
    // What is left of a stretch stays splittable, so a long band can run over several pages: 10 to
    // 50 split at 30 becomes 0 to 20.
    for (const auto& [from, to] : splits_)
        if (to > splitMm)
            part.splits_.emplace_back(std::max(from, splitMm) - splitMm, to - splitMm);
    // Taken from height(), so a minimum height carries over and both parts add up to the whole.
    part.grow(height() - splitMm);
    return part;
}

}  // namespace erp::report
