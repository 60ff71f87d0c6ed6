/*
 * Overlap areas choose the screen, then the size is bounded before the corner is clamped.
 */
#include "window_placement.h"

#include <algorithm>

namespace erp {

namespace {

qint64 area(const QRect& r)
{
    // Widened to 64 bits before multiplying, so large rectangles cannot overflow int.
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

}  // namespace

QRect placeOnScreens(const QRect& saved, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return saved;
    const QRect* best = nullptr;
    for (const QRect& screen : screens) {
        // Strictly greater: a tie keeps the earlier screen.
        if (area(screen.intersected(saved)) > (best ? area(best->intersected(saved)) : 0))
            best = &screen;
    }
    const QRect& screen = best ? *best : screens.front();
    const QSize size = saved.size().boundedTo(screen.size());
    if (!best) {
        return QRect(screen.topLeft() + QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2),
                     size);
    }
    // The bounded size keeps clamp's limits in order. On a screen 1920 wide starting at 0, an 800
    // wide window saved at 1500 moves to 1120.
    const int left = std::clamp(saved.left(), screen.left(), screen.left() + screen.width() - size.width());
    const int top = std::clamp(saved.top(), screen.top(), screen.top() + screen.height() - size.height());
    return QRect(QPoint(left, top), size);
}

}  // namespace erp
