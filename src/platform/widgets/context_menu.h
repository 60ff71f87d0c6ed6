#pragma once
// Context menus as the module's windows use them: the menu opens on a right click on its owner
// (a window or one of its controls), and its items' short cuts work while the focus is anywhere
// inside the owner, also when the menu is closed. A hidden or disabled item's short cut does
// nothing. Items added to the menu later are picked up as well.

class QMenu;
class QWidget;

namespace erp {

void attachContextMenu(QWidget& owner, QMenu& menu);

}  // namespace erp
