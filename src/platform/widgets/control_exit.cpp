/*
 * Tells an exit from other focus losses and runs the exit and key handlers inside the guard, so
 * that a failure reaches the caller as false.
 */
#include "control_exit.h"

#include "event_guard.h"

namespace erp {

bool movesWithinWindow(const QFocusEvent& event)
{
    switch (event.reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

bool runExit(DataAwareControl& control)
{
    // A failed write ends the exit here, so the handler does not run on a field without the new
    // text.
    if (!guarded([&] { control.commitToField(); }))
        return false;
    if (!control.onExit)
        return true;
    // A copy: the handler may replace itself (editors take it away for a moment).
    const std::function<void()> handler = control.onExit;
    return guarded(handler);
}

bool keyDownPasses(const KeyDownHandler& handler, const QKeyEvent& event)
{
    if (!handler)
        return true;
    // The handler changes this copy; the event itself keeps its key.
    int key = event.key();
    const bool ok = guarded([&] { handler(key, event.modifiers()); });
    return ok && key != 0;
}

}  // namespace erp
