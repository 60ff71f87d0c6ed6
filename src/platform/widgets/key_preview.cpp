/*
 * An event filter on the whole application picks out key presses that reach the focused widget of
 * one window and passes them to that window's handler, whose answer decides whether the widget
 * still gets the key. The Enter rule suits such a handler: it checks key and modifiers, leaves
 * alone the controls that use Enter, and otherwise walks the focus chain.
 */
#include "key_preview.h"

#include "event_guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace erp {

bool takesEnterKey(const QWidget* control)
{
    // Focus may sit on a child, such as a cell editor inside an item view, so the parents are
    // checked too, up to but not including the window.
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
            qobject_cast<const QAbstractItemView*>(w))
            return true;
    }
    return false;
}

bool focusNextControl(QWidget& window)
{
    QWidget* start = window.focusWidget();
    if (!start)
        start = &window;
    // The focus chain is a ring: arriving back at start means nothing else could take the focus.
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (w->window() != &window || w == &window)
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window) && w->isEnabled() && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool enterNavigation(QWidget& window, const QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // Shift is not tested, so Shift+Enter also moves forward.
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!enter || !plain)
        return false;
    if (takesEnterKey(QApplication::focusWidget()))
        return false;
    focusNextControl(window);
    // The key is swallowed even when the focus found nowhere to go.
    return true;
}

KeyPreview::KeyPreview(QWidget& window, Handler handler)
    : QObject(&window), window_(&window), handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !window_ || !handler_)
        return false;
    // A key travels from the focused control up to its parents; the window looks once, at the
    // focused control, and only at its own controls (not at popups or other windows).
    QWidget* focused = QApplication::focusWidget();
    if (watched != focused || !focused || focused->window() != window_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    bool swallow = false;
    if (!guarded([&] { swallow = handler_(*key, focused); }))
        return true;  // a failed handler stops the key
    return swallow;
}

}  // namespace erp
