#pragma once
// Opens a control's context menu as a right click does and finds an entry in it (the menu is
// closed again; trigger the entry to act), or clicks the entry with the mouse.

#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace erp::test {

// The entry of that caption, or none (with a test failure) when the menu has none.
QAction* contextMenuEntry(QWidget& control, const QString& caption);

// Clicks the entry of that caption with the mouse in the menu a right click opens, as the user
// does: the entry's work runs inside the menu's own handling of the click. Gives the menu, to
// see whether it is still there; none (with a test failure) when no menu or entry opened.
QPointer<QMenu> clickContextMenuEntry(QWidget& control, const QString& caption);

}  // namespace erp::test
