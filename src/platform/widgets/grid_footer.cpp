/*
 * Paints the model's footer texts as a strip, each under its column. Positions and widths are read
 * from the grid's header at every paint and none are stored, so a moved, resized or scrolled
 * column shows correctly only after the footer is repainted.
 */
#include "grid_footer.h"

#include "data_grid.h"
#include "grid_model.h"

#include <QHeaderView>
#include <QPainter>

namespace erp {

GridFooter::GridFooter(DataGrid& grid) : QWidget(&grid), grid_(grid)
{
    setObjectName(QStringLiteral("footer"));
    // paintEvent fills the whole strip itself.
    setAutoFillBackground(false);
}

QSize GridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().mid().color());
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.setPen(palette().buttonText().color());

    const QHeaderView* header = grid_.horizontalHeader();
    const GridModel& model = grid_.gridModel();
    // The footer starts where the viewport does (after a vertical header, if shown).
    const int offset = grid_.viewport()->geometry().left() - geometry().left();
    for (int column = 0; column < model.columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString text = model.footerText(column);
        if (text.isEmpty())
            continue;
        // The section position already includes horizontal scrolling and may be negative: with an
        // offset of 30 and a position of -20 the cell starts at 10.
        const QRect cell(offset + header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

}  // namespace erp
