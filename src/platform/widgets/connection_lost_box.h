#pragma once
// What the user sees when an action failed because the database connection was lost: one box
// saying the connection was opened again and the action not saved; or, when the database could
// not be reached, a box saying so that offers to try again, as often as the user wants. The
// window stays as it was, with what was typed in it.

#include "platform/data/connection_lost.h"

namespace erp {

void showConnectionLost(const ConnectionLost& error);

}  // namespace erp
