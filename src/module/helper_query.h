#pragma once
// The session's main connection, on which the helper routines make their temporary queries.

#include "platform/data/connection.h"

namespace erp {

// Raises Error when there is no session (before the library's load or after LibExit).
Connection& mainConnection();

}  // namespace erp
