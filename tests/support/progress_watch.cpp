/*
 * Looks for a visible progress dialog from inside the event loop: each look is a queued call that
 * posts the next, so looks happen only when the running work processes events. The first sighting
 * tries a click on the control behind; looking ends once the dialog shows the cancel text, or when
 * the watch is destroyed.
 */
#include "progress_watch.h"

#include "context_menu_pick.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace erp::test {

namespace {

class PressCount final : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false below lets the press go on to the control, so counting changes nothing.
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

QProgressDialog* shownProgress()
{
    QProgressDialog* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
            shown = p;
    return shown;
}

}  // namespace

ProgressWatch::ProgressWatch(QWidget& behind, QString cancelAt) : behind_(behind), cancelAt_(std::move(cancelAt))
{
    post();
}

ProgressWatch::~ProgressWatch()
{
    *alive_ = false;
}

void ProgressWatch::post()
{
    // A direct call would make look() and post() recurse without end. The lambda's copy of alive_
    // outlives the watch, so the flag is tested before this is touched.
    QMetaObject::invokeMethod(qApp, [this, alive = alive_] {
        if (*alive)
            look();
    }, Qt::QueuedConnection);
}

void ProgressWatch::look()
{
    QProgressDialog* shown = shownProgress();
    if (shown && !sawProgress_) {
        sawProgress_ = true;
        PressCount count;
        behind_.installEventFilter(&count);
        QWidget* window = behind_.window();
        // Sent to the native window, not the widget, so that Qt's modal blocking decides whether
        // the press arrives.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, behind_.mapTo(window, QPoint(20, 10)));
        behind_.removeEventFilter(&count);
        pressesBehind_ = count.presses;
    }
    if (shown && !cancelAt_.isEmpty() && shown->labelText().startsWith(cancelAt_)) {
        for (QPushButton* button : shown->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Cancelar")) {
                QTest::mouseClick(button, Qt::LeftButton);
                cancelClicked_ = true;
            }
        return;
    }
    post();
}

WatchedClick clickWatchingProgress(QWidget& control, const QString& caption, const QString& cancelAt)
{
    // A list's rows are clicked in its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(&control);
    // The watch must exist before the click, which may return only after the work has ended.
    ProgressWatch watch(area ? *area->viewport() : control, cancelAt);
    WatchedClick click;
    click.menu = clickContextMenuEntry(control, caption);
    click.sawProgress = watch.sawProgress();
    click.cancelClicked = watch.cancelClicked();
    click.pressesBehind = watch.pressesBehind();
    return click;
}

}  // namespace erp::test
