/*
 * Converts numbers and dates, both held as doubles, to text and back under Oracle's format models.
 * The formatting functions scan the model and build the output, while the parsing functions use
 * the model to interpret the text. A model that formatNumber, formatDate or parseDate cannot read
 * raises an EngineError with Oracle's code, and so does a text that does not fit a date model. A
 * text that is no number gives an empty optional instead, leaving the choice of error to the
 * caller. Nothing is kept between calls; the separators come in as an argument.
 */
#include "oracle_format.h"

#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/erpdb/engine_error.h"

#include <cmath>
#include <vector>

namespace erp::erpdb::sql {
namespace {

[[noreturn]] void badNumberModel()
{
    throw EngineError(QStringLiteral("ORA-01481"), QStringLiteral("invalid number format model"));
}
[[noreturn]] void badDateModel()
{
    throw EngineError(QStringLiteral("ORA-01821"), QStringLiteral("date format not recognized"));
}

// Names in the session's language, Brazilian Portuguese; weeks start on Sunday (territory
// BRAZIL), so D is 1 on Sunday.
const char* const kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                               "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char* const kMonthAbbreviations[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                           "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Index 0 is Sunday. Qt numbers Monday 1 to Sunday 7, so callers index with dayOfWeek() % 7.
const char* const kDays[] = {"DOMINGO",     "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                             "QUINTA-FEIRA", "SEXTA-FEIRA",  "SÁBADO"};
const char* const kDayAbbreviations[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// The width Oracle pads MONTH and DAY to: the longest name of the language.
int longest(const char* const* names, int count)
{
    int width = 0;
    // Measured on the decoded text, so an accented letter counts as one character and not as its
    // two UTF-8 bytes.
    for (int k = 0; k < count; ++k) width = std::max(width, int(QString::fromUtf8(names[k]).size()));
    return width;
}

// A name written in the case of its format element: "MONTH" upper, "Month" capitalised,
// "month" lower.
QString inCaseOf(const QString& element, const QString& upperName)
{
    // The first two letters decide, so the element must be passed as written in the model, before
    // any conversion to upper case, and must not be empty.
    if (element[0].isLower()) return upperName.toLower();
    if (element.size() > 1 && element[1].isLower()) return upperName.left(1) + upperName.mid(1).toLower();
    return upperName;
}

}  // namespace

std::optional<NumericCharacters> parseNlsNumeric(const QString& nls)
{
    const QString s = nls.trimmed();
    const int eq = int(s.indexOf(QLatin1Char('=')));
    if (eq < 0 || s.left(eq).trimmed().toUpper() != QLatin1String("NLS_NUMERIC_CHARACTERS")) return std::nullopt;
    QString v = s.mid(eq + 1).trimmed();
    // Quotes are optional. The length test keeps a lone quote from counting as both the opening
    // and the closing one.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) v = v.mid(1, v.size() - 2);
    // Equal characters are refused, since a decimal mark could not be told from a group separator.
    if (v.size() != 2 || v[0] == v[1]) return std::nullopt;
    return NumericCharacters{v[0], v[1]};
}

QString numberText(double value)
{
    // NaN fails the comparison with 0, so it shares the text of negative infinity.
    if (std::isnan(value) || std::isinf(value)) return value > 0 ? QStringLiteral("~") : QStringLiteral("-~");
    // Whole numbers of up to 15 digits, most codes and keys, are their digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    const Decimal d = Decimal::fromDouble(value);
    if (d.isZero()) return QStringLiteral("0");
    // The digits that lie after the point: 12.5 has digits 125 with the point after 2, which
    // leaves 1.
    const int fraction = std::max(0, int(d.digits.size()) - d.pointPos);
    QString out = QString::fromStdString(d.integerDigits());
    if (fraction > 0) {
        QString f = QString::fromStdString(d.fractionDigits(fraction));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        // The point is added only when a digit follows it, so no text ends in a bare point.
        if (!f.isEmpty()) out += QLatin1Char('.') + f;
    }
    return d.negative ? QLatin1Char('-') + out : out;
}

QString formatNumber(double value, const QString& modelIn, const NumericCharacters& nls)
{
    QString model = modelIn.toUpper();
    bool fm = false;
    // The affixes are peeled off in a fixed order: FM, then one sign element, then $. What remains
    // must be digits and separators, so an affix in another place ends in ORA-01481.
    if (model.startsWith(QLatin1String("FM"))) {
        fm = true;
        model = model.mid(2);
    }
    bool signPrefix = false;
    bool signSuffix = false;
    bool minusSuffix = false;
    bool dollar = false;
    if (model.startsWith(QLatin1Char('S'))) {
        signPrefix = true;
        model = model.mid(1);
    } else if (model.endsWith(QLatin1String("MI"))) {
        minusSuffix = true;
        model.chop(2);
    } else if (model.endsWith(QLatin1Char('S'))) {
        signSuffix = true;
        model.chop(1);
    }
    if (model.startsWith(QLatin1Char('$'))) {
        dollar = true;
        model = model.mid(1);
    }
    // Elements: digit positions and group separators before the decimal mark, digits after it.
    QString intPart;
    int fracDigits = 0;
    bool decimalSeen = false;
    QChar decimalChar;
    for (const QChar c : model) {
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            // After the decimal mark 9 and 0 count alike, as a printed decimal place.
            if (decimalSeen) ++fracDigits;
            else intPart += c;
        } else if ((c == QLatin1Char('G') || c == QLatin1Char(',')) && !decimalSeen) {
            // Separators stay in intPart so that the second pass can print them in place; one
            // after the decimal mark falls through to the error.
            intPart += c;
        } else if ((c == QLatin1Char('D') || c == QLatin1Char('.')) && !decimalSeen) {
            decimalSeen = true;
            // D prints the session's decimal mark, while a literal point stays a point.
            decimalChar = c == QLatin1Char('D') ? nls.decimal : QLatin1Char('.');
        } else {
            badNumberModel();
        }
    }
    if (intPart.isEmpty() && fracDigits == 0) badNumberModel();

    // Rounding comes before the digits are counted because it can add one: 99.96 under "99D9"
    // becomes 100.0, whose three whole digits overflow the two positions and print as "#####".
    const Decimal d = Decimal::fromDouble(value).roundedTo(fracDigits);
    const std::string intDigits = d.integerDigits();
    int positions = 0;
    int zeroFrom = -1;
    for (const QChar c : intPart)
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            // Only the first 0 matters, as every position from there on is zero-filled. Under
            // "9099" the value 5 has zeroFrom 1 and prints the digits 005.
            if (c == QLatin1Char('0') && zeroFrom < 0) zeroFrom = positions;
            ++positions;
        }
    // A model without a sign element still reserves a column for the sign, hence the extra 1: 1000
    // under "999" gives four # characters. FM prints nothing itself, so its two letters are taken
    // off.
    const int width = int(modelIn.size()) - (fm ? 2 : 0) + ((signPrefix || signSuffix || minusSuffix) ? 0 : 1);
    if (int(intDigits.size()) > positions) return QString(width, QLatin1Char('#'));

    QString body;
    bool started = false;
    int pos = 0;
    // Digits are aligned to the right; lead is how many positions stay ahead of them.
    const int lead = positions - int(intDigits.size());
    for (const QChar c : intPart) {
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            QChar out = QLatin1Char(' ');
            if (pos >= lead) out = QLatin1Char(intDigits[size_t(pos - lead)]);
            else if (zeroFrom >= 0 && pos >= zeroFrom) out = QLatin1Char('0');
            // A zero whole part prints one 0 when the model has no decimals.
            if (pos == positions - 1 && out == QLatin1Char(' ') && intDigits.empty() && fracDigits == 0)
                out = QLatin1Char('0');
            if (out != QLatin1Char(' ')) started = true;
            body += out;
            ++pos;
        } else {
            // A separator before the first printed digit becomes a blank, so 50 under "9G999"
            // shows no stray mark but keeps the width.
            body += started ? (c == QLatin1Char('G') ? nls.group : QLatin1Char(',')) : QLatin1Char(' ');
        }
    }
    if (decimalSeen) body += decimalChar + QString::fromStdString(d.fractionDigits(fracDigits));
    // The sign is judged after rounding, so -0.004 with two decimals prints as plain zero without
    // a minus.
    const bool negative = d.negative && !d.isZero();
    // The $ goes in before the sign is placed, so a negative amount reads -$5 and not $-5.
    if (dollar) {
        int k = 0;
        while (k < body.size() && body[k] == QLatin1Char(' ')) ++k;
        body.insert(k, QLatin1Char('$'));
        if (k > 0) body.remove(0, 1);
    }
    // The sign sits right before the first printed character.
    int first = 0;
    while (first < body.size() && body[first] == QLatin1Char(' ')) ++first;
    QString out;
    if (signPrefix) {
        out = body.left(first) + (negative ? QLatin1Char('-') : QLatin1Char('+')) + body.mid(first);
    } else if (signSuffix) {
        out = body + (negative ? QLatin1Char('-') : QLatin1Char('+'));
    } else if (minusSuffix) {
        out = body + (negative ? QLatin1Char('-') : QLatin1Char(' '));
    } else {
        // Without a sign element a value that is not negative gets a blank where the minus would
        // stand, so columns line up.
        out = body.left(first) + (negative ? QLatin1Char('-') : QLatin1Char(' ')) + body.mid(first);
    }
    // Trimming comes last so that it also removes the blank that stands in for a plus sign.
    if (fm) out = out.trimmed();
    return out;
}

QString formatDate(double days, const QString& modelIn)
{
    const QString model = modelIn.isEmpty() ? QStringLiteral("DD/MM/RR") : modelIn;
    const QDateTime dt = TDateTime(days).toDateTime();
    const QDate date = dt.date();
    const QTime time = dt.time();
    QString out;
    bool fm = false;
    // Elements are matched on the upper-case copy, while quoted text and the letter case of names
    // are taken from the model itself; k indexes both.
    const QString up = model.toUpper();
    auto num = [&](int v, int width) {
        // While FM is on, numbers written through here lose their leading zeros.
        return fm ? QString::number(v) : QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    };
    int k = 0;
    while (k < up.size()) {
        // The order of the tests below matters: a longer element must come before its own prefix,
        // or DDD would be read as DD and D, and MONTH as MON followed by an unknown TH.
        auto at = [&](const char* el) { return up.mid(k, int(qstrlen(el))) == QLatin1String(el); };
        if (up[k] == QLatin1Char('"')) {
            const int end = int(model.indexOf(QLatin1Char('"'), k + 1));
            if (end < 0) badDateModel();
            out += model.mid(k + 1, end - k - 1);
            k = end + 1;
        } else if (at("FM")) {
            // FM is a switch: a second one turns the padding back on for the rest of the model.
            fm = !fm;
            k += 2;
        } else if (at("YYYY") || at("RRRR")) {
            out += num(date.year(), 4);
            k += 4;
        } else if (at("YY") || at("RR")) {
            out += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
            k += 2;
        } else if (at("MONTH") || at("DAY")) {
            const bool month = at("MONTH");
            const int width = month ? longest(kMonths, 12) : longest(kDays, 7);
            const QString name = QString::fromUtf8(month ? kMonths[date.month() - 1] : kDays[date.dayOfWeek() % 7]);
            const QString written = inCaseOf(model.mid(k, 2), name);
            // Padding brings names to a common width: MARÇO gets four blanks to reach the nine
            // letters of FEVEREIRO.
            out += fm ? written : written.leftJustified(width, QLatin1Char(' '));
            k += month ? 5 : 3;
        } else if (at("MON") || at("DY")) {
            const bool month = at("MON");
            const QString name =
                QString::fromUtf8(month ? kMonthAbbreviations[date.month() - 1] : kDayAbbreviations[date.dayOfWeek() % 7]);
            out += inCaseOf(model.mid(k, 2), name);
            k += month ? 3 : 2;
        } else if (at("MM")) {
            out += num(date.month(), 2);
            k += 2;
        } else if (at("MI")) {
            out += num(time.minute(), 2);
            k += 2;
        } else if (at("DDD")) {
            out += num(date.dayOfYear(), 3);
            k += 3;
        } else if (at("DD")) {
            out += num(date.day(), 2);
            k += 2;
        } else if (at("D")) {
            out += QString::number(date.dayOfWeek() % 7 + 1);
            k += 1;
        } else if (at("Q")) {
            // May gives (5 - 1) / 3 + 1 = 2, the second quarter.
            out += QString::number((date.month() - 1) / 3 + 1);
            k += 1;
        } else if (at("WW")) {
            // Week 1 runs from 1 January through 7 January.
            out += num((date.dayOfYear() - 1) / 7 + 1, 2);
            k += 2;
        } else if (at("W")) {
            // Weeks of the month are counted from day 1 whatever its weekday, so day 7 is in week
            // 1 and day 8 in week 2.
            out += QString::number((date.day() - 1) / 7 + 1);
            k += 1;
        } else if (at("HH24")) {
            out += num(time.hour(), 2);
            k += 4;
        } else if (at("HH12") || at("HH")) {
            // Midnight and noon both show as 12, and 13 shows as 1.
            const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
            out += num(h, 2);
            k += at("HH12") ? 4 : 2;
        } else if (at("SS")) {
            out += num(time.second(), 2);
            k += 2;
        } else if (at("AM") || at("PM")) {
            // The hour decides, not the element written: "AM" prints PM for an afternoon time.
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            k += 2;
        } else if (QStringLiteral("/-:,.; ").contains(up[k])) {
            out += up[k];
            ++k;
        } else {
            badDateModel();
        }
    }
    return out;
}

std::optional<double> parseNumber(const QString& textIn, const QString& model, const NumericCharacters& nls)
{
    QString text = textIn.trimmed();
    if (text.isEmpty()) return std::nullopt;
    QChar decimal = QLatin1Char('.');
    // The model only tells which characters are separators; the number of digits is not checked
    // against it. Groups are removed before the mark is translated: with comma as decimal and
    // point as group, "1.234,56" under "9G999D99" becomes "1234,56" and then 1234.56.
    if (!model.isEmpty()) {
        const QString m = model.toUpper();
        if (m.contains(QLatin1Char('D'))) decimal = nls.decimal;
        if (m.contains(QLatin1Char('G'))) text.remove(nls.group);
        if (m.contains(QLatin1Char(','))) text.remove(QLatin1Char(','));
    }
    QString normal;
    for (const QChar c : text) {
        if (c == decimal) normal += QLatin1Char('.');
        else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('e') || c == QLatin1Char('E')) normal += c;
        else if (c == QLatin1Char('$') && !model.isEmpty()) continue;
        else return std::nullopt;
    }
    bool ok = false;
    // The loop checks characters only; this conversion refuses those in an impossible order, such
    // as "1-2".
    const double v = normal.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

double parseDate(const QString& textIn, const QString& modelIn)
{
    const QString text = textIn.trimmed();
    auto bad = []() -> double {
        throw EngineError(QStringLiteral("ORA-01861"), QStringLiteral("literal does not match format string"));
    };
    if (modelIn.isEmpty()) {
        // The fifth character tells the two layouts apart: a hyphen in yyyy-MM-dd, a month digit
        // in DD/MM/YYYY.
        if (text.size() >= 10 && text[4] == QLatin1Char('-')) {
            const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) bad();
            return TDateTime::fromDate(d).days;
        }
        // Length and the number of colons choose a model, and the call repeats once with it, so
        // the text meets the same checks as one with an explicit model.
        return parseDate(text, text.size() > 10 ? (text.count(QLatin1Char(':')) == 2 ? QStringLiteral("DD/MM/YYYY HH24:MI:SS")
                                                                                     : QStringLiteral("DD/MM/YYYY HH24:MI"))
                                                : QStringLiteral("DD/MM/YYYY"));
    }
    const QString m = modelIn.toUpper();
    // Elements missing from the model keep these values, so "03/2024" under "MM/YYYY" is 1 March
    // 2024 at midnight.
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int k = 0;
    int t = 0;
    // Reads one to maxLen digits at t and moves t past them. The count is returned as well because
    // the year elements need to tell 24 from 0024.
    auto digits = [&](int maxLen) {
        int v = 0;
        int n = 0;
        while (t < text.size() && n < maxLen && text[t].isDigit()) {
            v = v * 10 + text[t].digitValue();
            ++t;
            ++n;
        }
        if (n == 0) bad();
        return std::make_pair(v, n);
    };
    while (k < m.size()) {
        auto at = [&](const char* el) { return m.mid(k, int(qstrlen(el))) == QLatin1String(el); };
        if (at("YYYY") || at("RRRR")) {
            auto [v, n] = digits(4);
            // RRRR completes a year of one or two digits, 24 to 2024 and 75 to 1975, while YYYY
            // takes it as typed.
            year = (n <= 2 && at("RRRR")) ? (v < 50 ? 2000 + v : 1900 + v) : v;
            k += 4;
        } else if (at("YY") || at("RR")) {
            // Up to four digits are read, so a full year is also accepted under a two-digit
            // element.
            auto [v, n] = digits(4);
            year = n <= 2 ? (v < 50 ? 2000 + v : 1900 + v) : v;
            k += 2;
        } else if (at("MM")) {
            month = digits(2).first;
            k += 2;
        } else if (at("MI")) {
            minute = digits(2).first;
            k += 2;
        } else if (at("DD")) {
            day = digits(2).first;
            k += 2;
        } else if (at("HH24")) {
            hour = digits(2).first;
            k += 4;
        } else if (at("HH")) {
            hour = digits(2).first;
            k += 2;
        } else if (at("SS")) {
            second = digits(2).first;
            k += 2;
        } else if (QStringLiteral("/-:,.; ").contains(m[k])) {
            // Any character that is no letter or digit matches any separator, so "01-02-2024" fits
            // DD/MM/YYYY but "01022024" does not. A separator past the end of the text is passed
            // over; a number expected after it still fails in digits.
            if (t < text.size() && !text[t].isLetterOrNumber()) ++t;
            else if (t < text.size()) bad();
            ++k;
        } else {
            badDateModel();
        }
    }
    // Text left over once the model is used up is an error, not ignored.
    if (t != text.size()) bad();
    // Checked before the day, because the length of the month can only be asked of a valid month.
    // 29/02/2023 then fails on the day, as that February has 28.
    if (month < 1 || month > 12) throw EngineError(QStringLiteral("ORA-01843"), QStringLiteral("not a valid month"));
    if (!QDate(year, month, 1).isValid() || day < 1 || day > QDate(year, month, 1).daysInMonth())
        throw EngineError(QStringLiteral("ORA-01847"), QStringLiteral("day of month must be between 1 and last day of month"));
    // digits never gives a negative value, so only the upper bounds need a test.
    if (hour > 23 || minute > 59 || second > 59)
        throw EngineError(QStringLiteral("ORA-01850"), QStringLiteral("hour must be between 0 and 23"));
    return TDateTime::fromParts(year, month, day, hour, minute, second).days;
}

}  // namespace erp::erpdb::sql
