#pragma once
// Opens a control's context menu as a right click does and finds an entry in it (the menu is
// closed again; trigger the entry to act).

#include <QString>

class QAction;
class QWidget;

namespace erp::test {

// The entry of that caption, or none (with a test failure) when the menu has none.
QAction* contextMenuEntry(QWidget& control, const QString& caption);

}  // namespace erp::test
