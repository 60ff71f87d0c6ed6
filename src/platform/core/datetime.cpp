/*
 * Converts between Qt dates and a signed day count by way of Julian day numbers. The whole part,
 * cut towards zero, names the day and the size of the fraction gives the time, so reading and
 * writing must treat negative counts alike.
 */
#include "datetime.h"

#include <cmath>

namespace erp {

namespace {
constexpr qint64 kEpochJulianDay = 2415019;  // 30 December 1899; no static QDate (init order)
constexpr double kMsecPerDay = 86400000.0;
}  // namespace

TDateTime TDateTime::fromDate(const QDate& date)
{
    return TDateTime(static_cast<double>(date.toJulianDay() - kEpochJulianDay));
}

TDateTime TDateTime::fromDateTime(const QDateTime& dateTime)
{
    const double day = static_cast<double>(dateTime.date().toJulianDay() - kEpochJulianDay);
    const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsecPerDay;
    // Before day 0 the time still counts forwards from midnight (-1.25 is 29/12/1899 06:00).
    return TDateTime(day >= 0 ? day + fraction : day - fraction);
}

TDateTime TDateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                               int msec)
{
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec)));
}

QDate TDateTime::toDate() const
{
    // Cutting towards zero keeps -1.25 on day -1; rounding down would move it to day -2.
    return QDate::fromJulianDay(kEpochJulianDay + static_cast<qint64>(std::trunc(days)));
}

double TDateTime::timeFraction() const
{
    return std::fabs(days - std::trunc(days));
}

QDateTime TDateTime::toDateTime() const
{
    // Most times of day have no exact binary fraction, so rounding is needed to get the original
    // millisecond back; cutting off could give one less.
    qint64 msec = std::llround(timeFraction() * kMsecPerDay);
    QDate date = toDate();
    if (msec >= static_cast<qint64>(kMsecPerDay)) {  // 23:59:59.9996 rounds into the next day
        msec = 0;
        date = date.addDays(days >= 0 ? 1 : -1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msec)));
}

TDateTime TDateTime::datePart() const
{
    return TDateTime(std::trunc(days));
}

}  // namespace erp
