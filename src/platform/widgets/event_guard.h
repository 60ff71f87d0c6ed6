#pragma once
// The one guard every user-interface event handler runs in: Abort stops the action silently,
// any other error is shown in the toolkit's error box, and the window stays as it was.

#include "dialog_service.h"
#include "platform/core/errors.h"

#include <utility>

namespace erp {

// Runs handler; returns true when it finished, false when it was aborted or failed.
template <class Handler>
bool guarded(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const std::exception& error) {
        showException(error);
        return false;
    }
}

// Wraps a handler so that a Qt connection runs it inside the guard:
//   connect(button, &QAbstractButton::clicked, this, guard([this] { B_NovoClick(); }));
template <class Handler>
auto guard(Handler handler)
{
    return [handler = std::move(handler)](auto&&...) { guarded(handler); };
}

}  // namespace erp
