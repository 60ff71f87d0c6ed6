/*
 * Reads the local time through a replaceable function, falling back to the system clock while none
 * is installed; nested replacements must end in reverse order to restore correctly.
 */
#include "local_clock.h"

#include <QDateTime>
#include <utility>

namespace erp {
namespace {

std::function<TDateTime()>& clock()
{
    static std::function<TDateTime()> current;
    return current;
}

}  // namespace

TDateTime localNow()
{
    if (clock())
        return clock()();
    return TDateTime::fromDateTime(QDateTime::currentDateTime());
}

ScopedLocalClock::ScopedLocalClock(std::function<TDateTime()> replacement)
    : saved_(std::exchange(clock(), std::move(replacement)))
{
}

ScopedLocalClock::~ScopedLocalClock()
{
    clock() = std::move(saved_);
}

}  // namespace erp
