#include "platform/erpdb/schema/routines/business_day.h"

namespace erp::erpdb::schema {

TDateTime nextBusinessDay(TDateTime date, const std::function<bool(const QDate&)>& isHoliday)
{
    // A year of consecutive holidays would be a broken calendar; stop there instead of looping.
    for (int i = 0; i < 366; ++i) {
        const QDate day = date.toDate();
        const int weekday = day.dayOfWeek();
        if (weekday != Qt::Saturday && weekday != Qt::Sunday && !isHoliday(day))
            return date;
        date = date.addDays(1);
    }
    return date;
}

}  // namespace erp::erpdb::schema
