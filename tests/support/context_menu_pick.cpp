#include "context_menu_pick.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <utility>
#include <gtest/gtest.h>

namespace erp::test {

namespace {

// The menu a right click on the control opens, with its entry of that caption.
std::pair<QMenu*, QAction*> openedEntry(QWidget& control, const QString& caption)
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
        return {nullptr, nullptr};
    }
    QAction* found = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            found = a;
    if (!found)
        ADD_FAILURE() << "the context menu has no entry " << caption.toStdString();
    return {menu, found};
}

}  // namespace

QAction* contextMenuEntry(QWidget& control, const QString& caption)
{
    const auto [menu, entry] = openedEntry(control, caption);
    if (menu)
        menu->close();
    return entry;
}

QPointer<QMenu> clickContextMenuEntry(QWidget& control, const QString& caption)
{
    const auto [menu, entry] = openedEntry(control, caption);
    if (!entry) {
        if (menu)
            menu->close();
        return nullptr;
    }
    QPointer<QMenu> opened(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    return opened;
}

}  // namespace erp::test
