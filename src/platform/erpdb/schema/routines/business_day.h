#pragma once
// The financial calendar: a payment that falls on a Saturday, a Sunday or a holiday moves to
// the next day that is none of these.

#include "platform/core/datetime.h"

#include <QDate>
#include <functional>

namespace erp::erpdb::schema {

// isHoliday is asked about each candidate day. The time of day of `date` is kept.
TDateTime nextBusinessDay(TDateTime date, const std::function<bool(const QDate&)>& isHoliday);

}  // namespace erp::erpdb::schema
