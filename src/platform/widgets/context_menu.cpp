#include "context_menu.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QPointer>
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

// What a widget opens on a right click: its menu, its own entries. A child of the widget.
class MenuAttachment final : public QObject {
public:
    explicit MenuAttachment(QWidget& owner) : QObject(&owner), owner_(owner)
    {
        owner.setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(&owner, &QWidget::customContextMenuRequested, this,
                         [this](const QPoint& at) { open(globalPosition(at)); });
    }

    static MenuAttachment* of(const QWidget& widget)
    {
        for (QObject* child : widget.children())
            if (auto* attachment = dynamic_cast<MenuAttachment*>(child))
                return attachment;
        return nullptr;
    }

    static MenuAttachment& ensure(QWidget& widget)
    {
        MenuAttachment* attachment = of(widget);
        return attachment ? *attachment : *new MenuAttachment(widget);  // owned by the widget
    }

    QPointer<QMenu> menu;
    std::vector<MenuEntries> entries;

private:
    // A scroll area (a grid) reports its right clicks in its viewport's coordinates.
    QPoint globalPosition(const QPoint& at) const
    {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(&owner_))
            return area->viewport()->mapToGlobal(at);
        return owner_.mapToGlobal(at);
    }

    // The menu of the widget, or of the nearest widget around it that has one.
    QMenu* baseMenu() const
    {
        for (const QWidget* w = &owner_; w; w = w->parentWidget())
            if (const MenuAttachment* attachment = of(*w); attachment && attachment->menu)
                return attachment->menu;
        return nullptr;
    }

    void open(const QPoint& at)
    {
        QMenu* base = baseMenu();
        if (entries.empty()) {
            if (base)
                base->popup(at);
            return;
        }
        popupWithEntries(owner_, base, [this](QMenu& m) {
            for (const MenuEntries& fill : entries)
                fill(m);
        }, at);
    }

    QWidget& owner_;
};

}  // namespace

void attachContextMenu(QWidget& owner, QMenu& menu)
{
    for (QAction* action : menu.actions())
        share(owner, action);
    auto* follower = new MenuFollower(owner, menu);  // owned by the menu
    menu.installEventFilter(follower);
    MenuAttachment::ensure(owner).menu = &menu;
}

void addContextMenuEntries(QWidget& control, MenuEntries entries)
{
    MenuAttachment::ensure(control).entries.push_back(std::move(entries));
}

void popupWithEntries(QWidget& control, QMenu* base, const MenuEntries& entries, const QPoint& at)
{
    // The control keeps the menu it opened last until it opens the next one. A menu deleted
    // once hidden would go inside the first event loop its chosen entry runs (the save dialog,
    // a progress window), while Qt is still handling the click on it and writes to it after.
    static const QString kOpenedMenu = QStringLiteral("popupWithEntries");
    delete control.findChild<QMenu*>(kOpenedMenu, Qt::FindDirectChildrenOnly);
    auto* menu = new QMenu(&control);  // owned by the control
    menu->setObjectName(kOpenedMenu);
    if (base && !base->actions().isEmpty()) {
        menu->addActions(base->actions());
        menu->addSeparator();
    }
    entries(*menu);
    menu->popup(at);
}

}  // namespace erp
