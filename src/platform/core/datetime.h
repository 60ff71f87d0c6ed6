#pragma once
// TDateTime: a moment as a count of days since 30 December 1899 (day 0); the time of day is the
// fraction. The ERP database stores dates the same way, so date arithmetic is plain arithmetic.

#include <QDate>
#include <QDateTime>

namespace erp {

struct TDateTime {
    double days = 0.0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double d) : days(d) {}

    static TDateTime fromDate(const QDate& date);
    static TDateTime fromDateTime(const QDateTime& dateTime);  // local wall-clock time, no zone shift
    static TDateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0, int msec = 0);

    QDate toDate() const;
    QDateTime toDateTime() const;  // milliseconds rounded to the nearest

    TDateTime datePart() const;     // midnight of the same day
    double timeFraction() const;    // 0 <= fraction < 1
    int year() const { return toDate().year(); }
    TDateTime addDays(double n) const { return TDateTime(days + n); }

    // The module's test for "no date": day 0 (30/12/1899) or earlier.
    bool isMissing() const { return days <= 0.0; }

    friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.days == b.days; }
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.days <=> b.days; }
};

}  // namespace erp
