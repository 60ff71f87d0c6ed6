#include "context_menu_pick.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace erp::test {

QAction* contextMenuEntry(QWidget& control, const QString& caption)
{
    // Menus closed before are deleted first, so that only the one this click opens is visible.
    QApplication::processEvents();
    emit control.customContextMenuRequested(QPoint(4, 4));
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    if (!menu) {
        ADD_FAILURE() << "no context menu opened";
        return nullptr;
    }
    QAction* found = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            found = a;
    menu->close();
    if (!found)
        ADD_FAILURE() << "the context menu has no entry " << caption.toStdString();
    return found;
}

}  // namespace erp::test
