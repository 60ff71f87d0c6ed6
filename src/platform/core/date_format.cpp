/*
 * Writes day counts as text by walking a pattern one run of letters at a time, and reads typed
 * dates by matching a fixed shape and then handing out its three numbers in the order of the short
 * date format. Both directions consult the shared formatSettings() on every call, so a changed
 * setting counts from the next call on. Text that is no date gives nullopt instead of an
 * exception.
 */
#include "date_format.h"

#include "format_settings.h"

#include <QRegularExpression>

namespace erp {

namespace {

QString pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

}  // namespace

QString formatDateTime(const QString& pattern, TDateTime value)
{
    const FormatSettings& fs = formatSettings();
    const QDateTime dt = value.toDateTime();
    const QDate date = dt.date();
    const QTime time = dt.time();
    QString out;
    // Set by an hour and cleared by the minutes that follow, so in "hh:mm dd/mm" the first mm
    // prints minutes and the second the month.
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c) ++run;
        if (pattern[i] == u'"' || pattern[i] == u'\'') {
            const int end = pattern.indexOf(pattern[i], i + 1);
            // A quote that is never closed makes the rest of the pattern literal.
            const int stop = end < 0 ? pattern.size() : end;
            out.append(pattern.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        switch (c.unicode()) {
        case 'd': out.append(run >= 2 ? pad(date.day(), 2) : QString::number(date.day())); break;
        case 'm':
            if (afterHour)
                out.append(run >= 2 ? pad(time.minute(), 2) : QString::number(time.minute()));
            else
                out.append(run >= 2 ? pad(date.month(), 2) : QString::number(date.month()));
            afterHour = false;
            break;
        case 'y':
            // Three or more letters print the full year; with one or two, 2005 becomes "05".
            out.append(run >= 3 ? pad(date.year(), 4) : pad(date.year() % 100, 2));
            break;
        case 'h':
            out.append(run >= 2 ? pad(time.hour(), 2) : QString::number(time.hour()));
            afterHour = true;
            break;
        case 'n':
            out.append(run >= 2 ? pad(time.minute(), 2) : QString::number(time.minute()));
            afterHour = false;
            break;
        case 's': out.append(run >= 2 ? pad(time.second(), 2) : QString::number(time.second())); break;
        case 'z': out.append(run >= 3 ? pad(time.msec(), 3) : QString::number(time.msec())); break;
        case '/': out.append(QString(run, fs.dateSeparator)); break;
        case ':': out.append(QString(run, fs.timeSeparator)); break;
        default: out.append(pattern.mid(i, run)); break;
        }
        i += run;
    }
    return out;
}

QString dateToStr(TDateTime value)
{
    return formatDateTime(formatSettings().shortDateFormat, value);
}

QString dateTimeToStr(TDateTime value)
{
    QString text = dateToStr(value);
    // A value at exactly midnight counts as a plain date and gets no time.
    if (value.timeFraction() != 0.0)
        text += u' ' + formatDateTime(formatSettings().longTimeFormat, value);
    return text;
}

std::optional<TDateTime> tryStrToDateTime(const QString& text)
{
    // The order of day, month and year follows the short date format.
    const QString format = formatSettings().shortDateFormat.toLower();
    const int dayAt = format.indexOf(u'd');
    const int monthAt = format.indexOf(u'm');
    const int yearAt = format.indexOf(u'y');
    if (dayAt < 0 || monthAt < 0 || yearAt < 0) return std::nullopt;

    // One non-digit of any kind may separate the date parts, whatever dateSeparator says, but the
    // time needs ':'.
    static const QRegularExpression shape(QStringLiteral(
        R"(^\s*(\d{1,4})\D(\d{1,2})\D(\d{1,4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto m = shape.match(text);
    if (!m.hasMatch()) return std::nullopt;

    // Rank the three date parts by their position in the format.
    int parts[3] = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    // Counts the parts that stand before this one in the format: for "yyyy-mm-dd" the year ranks
    // 0, the month 1 and the day 2.
    auto rank = [&](int at) { return (at > dayAt) + (at > monthAt) + (at > yearAt); };
    const int day = parts[rank(dayAt)];
    const int month = parts[rank(monthAt)];
    int year = parts[rank(yearAt)];
    // The typed length decides, not the value: "49" becomes 2049 and "50" becomes 1950, while
    // "0049" stays year 49. The + 1 is there because capture 0 is the whole match.
    if (m.captured(rank(yearAt) + 1).size() <= 2) year += year < 50 ? 2000 : 1900;

    const QDate date(year, month, day);
    // The pattern checks only the shape; a day such as 31/02 is refused here.
    if (!date.isValid()) return std::nullopt;
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!time.isValid()) return std::nullopt;
    }
    return TDateTime::fromDateTime(QDateTime(date, time));
}

}  // namespace erp
