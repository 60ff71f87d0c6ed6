#pragma once
// The workstation's clock, replaceable for tests. Business dates come from the server
// (DataHoraServidor); the local clock only stamps log lines and is compared with the server's.

#include "platform/core/datetime.h"

#include <functional>

namespace erp {

// Now, as local wall-clock time.
TDateTime localNow();

// Replaces the local clock while it lives, then restores the previous one.
class ScopedLocalClock {
public:
    explicit ScopedLocalClock(std::function<TDateTime()> clock);
    ~ScopedLocalClock();
    ScopedLocalClock(const ScopedLocalClock&) = delete;
    ScopedLocalClock& operator=(const ScopedLocalClock&) = delete;

private:
    std::function<TDateTime()> saved_;
};

}  // namespace erp
