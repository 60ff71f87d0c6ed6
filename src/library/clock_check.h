#pragma once
// The check a modal opening makes before it shows the main window: the workstation's clock must
// lie within three hours (0.125 day) of the database server's, both bounds included.

#include "platform/core/datetime.h"

namespace erp {

inline constexpr double kClockTolerance = 0.125;  // days: three hours

// Compared in day counts, in double precision, exactly at the bounds.
constexpr bool clocksAgree(TDateTime server, TDateTime local)
{
    return !(local.days < server.days - kClockTolerance || local.days > server.days + kClockTolerance);
}

}  // namespace erp
