#pragma once
// Context menus as the module's windows use them: the menu opens on a right click on its owner
// (a window or one of its controls), and its items' short cuts work while the focus is anywhere
// inside the owner, also when the menu is closed. A hidden or disabled item's short cut does
// nothing. Items added to the menu later are picked up as well.
//
// A control may add entries of its own below the menu it opens (a grid's export and layout
// entries): a right click on it opens the menu of the nearest owner around it (itself
// included) with the control's entries after a separator, or those entries alone when no
// owner has a menu.

#include <functional>

class QMenu;
class QPoint;
class QWidget;

namespace erp {

void attachContextMenu(QWidget& owner, QMenu& menu);

// Fills the control's own entries into the menu about to open; runs at every opening.
using MenuEntries = std::function<void(QMenu& menu)>;
void addContextMenuEntries(QWidget& control, MenuEntries entries);

// Opens base (may be none) with the entries below it at a global position, as a right click
// on a control with entries does; for a window that routes its right clicks itself.
void popupWithEntries(QWidget& control, QMenu* base, const MenuEntries& entries, const QPoint& at);

}  // namespace erp
