#pragma once
// Where a remembered window goes on the screens attached now: plain geometry, no widgets, so
// that every arrangement of screens can be tried without having them.

#include <QList>
#include <QRect>

namespace erp {

// The rectangle for a window remembered at saved, given the available area of each screen, the
// primary first: on the screen that shows the most of it, moved (and shrunk when it is larger)
// so that all of it is inside; centred on the primary when no screen shows any of it, as when
// its screen has been detached. With no screen at all, saved as it is.
QRect placeOnScreens(const QRect& saved, const QList<QRect>& screens);

}  // namespace erp
