#include "context_menu.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QWidget>

namespace erp {

namespace {

void share(QWidget& owner, QAction* action)
{
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner.addAction(action);
}

// Keeps the owner's actions in step with the menu's.
class MenuFollower final : public QObject {
public:
    MenuFollower(QWidget& owner, QMenu& menu) : QObject(&menu), owner_(owner) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ActionAdded)
            share(owner_, static_cast<QActionEvent*>(event)->action());
        else if (event->type() == QEvent::ActionRemoved)
            owner_.removeAction(static_cast<QActionEvent*>(event)->action());
        return false;
    }

private:
    QWidget& owner_;
};

}  // namespace

void attachContextMenu(QWidget& owner, QMenu& menu)
{
    for (QAction* action : menu.actions())
        share(owner, action);
    auto* follower = new MenuFollower(owner, menu);  // owned by the menu
    menu.installEventFilter(follower);
    owner.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&owner, &QWidget::customContextMenuRequested, &menu,
                     [&owner, &menu](const QPoint& at) { menu.popup(owner.mapToGlobal(at)); });
}

}  // namespace erp
