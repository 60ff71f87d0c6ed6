/*
 * Paints a second row of captions above the ordinary column titles. sizeHint makes room for it
 * once a column has a band; paintSection then keeps a banded title in the lower row, and
 * paintEvent fills the upper one with the rectangles that bandRect works out. Bands are read from
 * the grid's columns on demand and not stored here, so a changed band needs a new layout and a
 * repaint to show.
 */
#include "grid_band_header.h"

#include "data_grid.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace erp {

GridBandHeader::GridBandHeader(DataGrid& grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid)
{
    setSectionsClickable(true);
}

QString GridBandHeader::bandOf(int logicalIndex) const
{
    if (logicalIndex < 0 || logicalIndex >= grid_.columnCount())
        return QString();
    return grid_.column(logicalIndex).band;
}

bool GridBandHeader::hasBands() const
{
    for (int c = 0; c < grid_.columnCount(); ++c) {
        if (!grid_.column(c).band.isEmpty())
            return true;
    }
    return false;
}

int GridBandHeader::bandRowHeight() const
{
    // The base class is named outright because the override below calls this method: a virtual
    // call would recurse without end. With a plain header of 24 pixels the band row is 24 too, and
    // the whole header 48.
    return hasBands() ? QHeaderView::sizeHint().height() : 0;
}

QSize GridBandHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.rheight() += bandRowHeight();
    return size;
}

QRect GridBandHeader::bandRect(int logicalIndex) const
{
    const QString band = bandOf(logicalIndex);
    if (band.isEmpty() || isSectionHidden(logicalIndex))
        return QRect();
    // The band runs over the neighbouring visible columns (in the order shown) of the same band.
    int first = visualIndex(logicalIndex);
    int last = first;
    // Hidden columns don't break a run: with a visible column in X, a hidden one in Y and a
    // visible one in X, the band spans all three places.
    auto sameBand = [&](int visual) {
        const int logical = this->logicalIndex(visual);
        return logical >= 0 && (isSectionHidden(logical) || bandOf(logical) == band);
    };
    while (first > 0 && sameBand(first - 1))
        --first;
    while (last + 1 < count() && sameBand(last + 1))
        ++last;
    // The run may end on hidden columns, so both ends move back to visible ones. The loops stop at
    // the starting column at the latest, which is known to be visible.
    while (isSectionHidden(this->logicalIndex(first)))
        ++first;
    while (isSectionHidden(this->logicalIndex(last)))
        --last;
    const int left = sectionViewportPosition(this->logicalIndex(first));
    const int right = sectionViewportPosition(this->logicalIndex(last)) + sectionSize(this->logicalIndex(last));
    return QRect(left, 0, right - left, bandRowHeight());
}

void GridBandHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // A banded column's title takes the lower row; the band row above is painted once per band.
    if (!bandOf(logicalIndex).isEmpty())
        QHeaderView::paintSection(painter, rect.adjusted(0, bandRowHeight(), 0, 0), logicalIndex);
    else
        QHeaderView::paintSection(painter, rect, logicalIndex);
}

void GridBandHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (!hasBands())
        return;
    QPainter painter(viewport());
    int lastLeft = -1;
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        const QRect band = bandRect(logical);
        if (band.isEmpty() || band.left() == lastLeft)
            continue;
        lastLeft = band.left();
        QStyleOptionHeader option;
        // This sets the option's rectangle to the whole header's, so it has to run before the
        // fields below are filled in.
        initStyleOption(&option);
        option.rect = band;
        option.section = logical;
        option.text = bandOf(logical);
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

}  // namespace erp
