/*
 * Gives SQLite the scalar functions and the one aggregate that make it compute as Oracle does. The
 * callbacks share one path: test for NULL, convert arguments with number() or text(), compute,
 * then answer through resultNumber or resultText, which settle the stored form. registerFunctions
 * hands the table to a connection with a FunctionHost as user data, and the clock, user, sequence,
 * package and routine callbacks get their session through it. Errors go back as SQLite error texts
 * starting with an ORA code, except those of called routines, which the host keeps as exceptions.
 * Dates travel as REAL day counts.
 */
#include "sql_functions.h"

#include "column_limits.h"
#include "oracle_format.h"
#include "platform/core/datetime.h"
#include "platform/core/rounding.h"
#include "platform/erpdb/engine_error.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace erp::erpdb::sql {
namespace {

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// SQLite may convert the value in place here, so a caller that depends on sqlite3_value_type must
// read it before this call. A number comes out in SQLite's own text form; callers that want
// Oracle's form go through numberText. Passing the byte count keeps a text with a zero byte whole.
QString text(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    // Oracle has no empty text: it is NULL.
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because b is gone when this function
    // returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // A whole result is stored as INTEGER, so 6 / 2 gives 3 and not 3.0. The bound lies just under
    // 2^53 (about 9.007e15), below which a double holds each whole number exactly; larger values,
    // fractions and infinities stay REAL.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) sqlite3_result_int64(ctx, qint64(d));
    else sqlite3_result_double(ctx, d);
}

// Sets the statement's error as "CODE: text". It does not leave the callback: the caller must
// return at once, or a later result call would replace the error.
void raise(sqlite3_context* ctx, const char* code, const QString& text)
{
    const QByteArray m = (QLatin1String(code) + QLatin1String(": ") + text).toUtf8();
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

// Oracle's implicit text-to-number conversion: NULL stays NULL, a text must be a number.
bool number(sqlite3_context* ctx, sqlite3_value* v, double& out)
{
    // False means the error is already set and the caller has only to return. NULL lands in the
    // default branch and raises ORA-01722, as a blob does, which is why callers test isNull first.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: out = double(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
        const auto d = parseNumber(text(v), QString(), NumericCharacters{});
        if (!d) {
            raise(ctx, "ORA-01722", QStringLiteral("invalid number"));
            return false;
        }
        out = *d;
        return true;
    }
    default: raise(ctx, "ORA-01722", QStringLiteral("invalid number")); return false;
    }
}

// Runs body, turning any exception into the statement's error.
template <typename F>
void guarded(sqlite3_context* ctx, F&& body)
{
    // SQLite calls these functions from C code, which a C++ exception must not unwind through.
    // Bodies that call something raising EngineError, such as formatNumber or parseDate, therefore
    // run in here.
    try {
        body();
    } catch (const EngineError& e) {
        const QByteArray m = e.message().toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Valid just for functions registered with a host as user data. erpdb_listagg is registered with a
// null one, so its callbacks must not call this.
FunctionHost* host(sqlite3_context* ctx) { return static_cast<FunctionHost*>(sqlite3_user_data(ctx)); }

// --- numbers -------------------------------------------------------------------------------

void fnNum(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    double d = 0;
    if (number(ctx, a[0], d)) resultNumber(ctx, d);
}

void fnDiv(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(ctx);
    double x = 0;
    double y = 0;
    // Both operands become doubles, so 7 / 2 gives 3.5, where SQLite's own division of two
    // integers gives 3.
    if (!number(ctx, a[0], x) || !number(ctx, a[1], y)) return;
    // Tested by hand because floating-point division by zero yields infinity or NaN instead of
    // failing.
    if (y == 0) return raise(ctx, "ORA-01476", QStringLiteral("divisor is equal to zero"));
    resultNumber(ctx, x / y);
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(ctx);
    double x = 0;
    double n = 0;
    // With one argument n keeps its 0 and the value is rounded to a whole number. A fraction in
    // the digit count is dropped.
    if (!number(ctx, a[0], x) || (argc > 1 && !number(ctx, a[1], n))) return;
    resultNumber(ctx, roundHalfAwayFromZero(x, int(n)));
}

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(ctx);
    double x = 0;
    double n = 0;
    if (!number(ctx, a[0], x) || (argc > 1 && !number(ctx, a[1], n))) return;
    // Shifts the wanted digits before the point, cuts, and shifts back: 123.456 to 2 digits is
    // 12345.6, then 12345, then 123.45. A negative count clears digits before the point instead.
    // The cut goes towards zero for negative values too.
    const double f = std::pow(10.0, int(n));
    resultNumber(ctx, std::trunc(x * f) / f);
}

void fnMod(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(ctx);
    double x = 0;
    double y = 0;
    if (!number(ctx, a[0], x) || !number(ctx, a[1], y)) return;
    // A zero divisor returns the dividend, as Oracle's MOD does, and is no error. The result takes
    // the sign of the dividend: -7 and 3 give -1.
    resultNumber(ctx, y == 0 ? x : std::fmod(x, y));
}

// F is a template argument, so each instance is a plain function whose address fits the
// registration table.
template <double (*F)(double)>
void fnUnaryMath(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    double x = 0;
    if (number(ctx, a[0], x)) resultNumber(ctx, F(x));
}
// std::ceil and std::floor are overloaded; these wrappers give fnUnaryMath one function of the
// exact type it takes.
double ceilOf(double x) { return std::ceil(x); }
double floorOf(double x) { return std::floor(x); }

void fnPower(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(ctx);
    double x = 0;
    double y = 0;
    if (number(ctx, a[0], x) && number(ctx, a[1], y)) resultNumber(ctx, std::pow(x, y));
}

// GREATEST / LEAST: NULL when any argument is NULL; compared as the first argument's kind.
template <bool Greatest>
void fnExtreme(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    for (int k = 0; k < argc; ++k)
        if (isNull(a[k])) return sqlite3_result_null(ctx);
    // The first argument decides for the whole list. Texts '10' and '9' compare as texts, so the
    // greatest is '9'; with the number 10 first, the text '9' is converted and 10 wins, and a
    // later text that is no number raises ORA-01722.
    const bool numeric = sqlite3_value_type(a[0]) != SQLITE_TEXT;
    int best = 0;
    if (numeric) {
        double bv = 0;
        if (!number(ctx, a[0], bv)) return;
        for (int k = 1; k < argc; ++k) {
            double v = 0;
            if (!number(ctx, a[k], v)) return;
            if (Greatest ? v > bv : v < bv) {
                bv = v;
                best = k;
            }
        }
        return resultNumber(ctx, bv);
    }
    QString bv = text(a[0]);
    for (int k = 1; k < argc; ++k) {
        const QString v = text(a[k]);
        // The strict comparison keeps the earlier argument on a tie.
        if (Greatest ? v > bv : v < bv) {
            bv = v;
            best = k;
        }
    }
    (void)best;
    resultText(ctx, bv);
}

// --- texts ---------------------------------------------------------------------------------

void fnText(sqlite3_context* ctx, int, sqlite3_value** a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    // Numbers go through numberText, so 0.5 becomes ".5" and not SQLite's "0.5".
    case SQLITE_FLOAT: return resultText(ctx, numberText(sqlite3_value_double(a[0])));
    default: return resultText(ctx, text(a[0]));
    }
}

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    // Runs for every row of a listing: texts are joined as the UTF-8 SQLite holds them.
    QByteArray out;
    for (int k = 0; k < argc; ++k) {
        switch (sqlite3_value_type(a[k])) {
        // NULL adds nothing, so 'A', NULL, 'B' gives 'AB'. SQLite's own || operator would make the
        // whole result NULL.
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: out += numberText(sqlite3_value_double(a[k])).toUtf8(); break;
        case SQLITE_TEXT:
            out.append(reinterpret_cast<const char*>(sqlite3_value_text(a[k])), sqlite3_value_bytes(a[k]));
            break;
        default: out += text(a[k]).toUtf8();
        }
    }
    // Oracle has no empty text: it is NULL.
    if (out.isEmpty()) return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    resultText(ctx, text(a[0]).toUpper());
}
void fnLower(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    resultText(ctx, text(a[0]).toLower());
}
void fnInitcap(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    // Everything is lowered first, then the first letter or digit of each run is raised; any other
    // character ends the run. "bolt-M8 x2" becomes "Bolt-M8 X2".
    QString s = text(a[0]).toLower();
    bool start = true;
    for (QChar& c : s) {
        if (c.isLetterOrNumber()) {
            if (start) c = c.toUpper();
            start = false;
        } else {
            start = true;
        }
    }
    resultText(ctx, s);
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    QString s = text(a[0]);
    // A NULL search text leaves the value as it is, while a missing or NULL replacement removes
    // each occurrence found.
    if (isNull(a[1])) return resultText(ctx, s);
    const QString with = argc > 2 && !isNull(a[2]) ? text(a[2]) : QString();
    resultText(ctx, s.replace(text(a[1]), with));
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1]) || (argc > 2 && isNull(a[2]))) return sqlite3_result_null(ctx);
    const QString s = text(a[0]);
    double p = 0;
    double l = 0;
    if (!number(ctx, a[1], p) || (argc > 2 && !number(ctx, a[2], l))) return;
    qint64 pos = qint64(std::trunc(p));
    // Positions count from 1 and 0 is read as 1. A negative one counts from the end: -2 in a text
    // of 5 gives 5 - 2 + 1 = 4, the last two characters. A position still outside the text
    // afterwards gives NULL, not a shortened piece.
    if (pos == 0) pos = 1;
    if (pos < 0) pos = s.size() + pos + 1;
    if (pos < 1 || pos > s.size()) return sqlite3_result_null(ctx);
    if (argc > 2) {
        const qint64 len = qint64(std::trunc(l));
        if (len < 1) return sqlite3_result_null(ctx);
        return resultText(ctx, s.mid(pos - 1, len));
    }
    resultText(ctx, s.mid(pos - 1));
}

// set is a collection of single characters, not a word to strip: trimming "xyxA" with "yx" leaves
// "A". Each loop stops where b meets e, so a text made up of set characters alone ends empty,
// which resultText turns into NULL.
QString trimSet(const QString& s, const QString& set, bool left, bool right)
{
    int b = 0;
    int e = int(s.size());
    if (left)
        while (b < e && set.contains(s[b])) ++b;
    if (right)
        while (e > b && set.contains(s[e - 1])) --e;
    return s.mid(b, e - b);
}

template <bool Left, bool Right>
void fnTrim(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0]) || (argc > 1 && isNull(a[1]))) return sqlite3_result_null(ctx);
    resultText(ctx, trimSet(text(a[0]), argc > 1 ? text(a[1]) : QStringLiteral(" "), Left, Right));
}

void fnChr(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    double n = 0;
    if (!number(ctx, a[0], n)) return;
    // The number is taken as a Unicode code point with its fraction dropped, so 65 gives "A".
    const char32_t code = char32_t(qint64(n));
    resultText(ctx, QString::fromUcs4(&code, 1));
}

template <bool Left>
void fnPad(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1]) || (argc > 2 && isNull(a[2]))) return sqlite3_result_null(ctx);
    const QString s = text(a[0]);
    double n = 0;
    if (!number(ctx, a[1], n)) return;
    const int width = int(n);
    if (width <= 0) return sqlite3_result_null(ctx);
    const QString pad = argc > 2 ? text(a[2]) : QStringLiteral(" ");
    // A text already as long as the width is cut to its first characters, for left and right
    // padding alike: '12345' to width 3 gives '123'.
    if (s.size() >= width) return resultText(ctx, s.left(width));
    QString fill;
    while (fill.size() < width - s.size()) fill += pad;
    // The pad text is repeated until it covers the gap and then cut to fit. Padding '7' on the
    // left to width 4 with 'ab' builds 'abab', cuts it to 'aba' and gives 'aba7'.
    fill.truncate(width - int(s.size()));
    resultText(ctx, Left ? fill + s : s + fill);
}

// INSTR(text, sought[, position[, occurrence]]): a negative position counts from the end and
// searches backwards from there.
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    for (int k = 0; k < argc; ++k)
        if (isNull(a[k])) return sqlite3_result_null(ctx);
    double position = 1;
    double occurrence = 1;
    if (argc > 2 && !number(ctx, a[2], position)) return;
    if (argc > 3 && !number(ctx, a[3], occurrence)) return;
    const qint64 from = qint64(std::trunc(position));
    const qint64 nth = qint64(std::trunc(occurrence));
    if (nth < 1) return raise(ctx, "ORA-01428", QStringLiteral("argument '%1' is out of range").arg(nth));
    const QString s = text(a[0]);
    const QString sought = text(a[1]);
    // Position 0 or one beyond either end finds nothing and gives 0; this also keeps the start
    // index below within the text.
    if (from == 0 || std::llabs(from) > s.size()) return sqlite3_result_int64(ctx, 0);
    // Turns the position into a 0-based index. In 'banana', position -1 starts at index 5; seeking
    // the second 'a' finds index 5, steps to 4, finds index 3 and returns 4.
    qsizetype at = from > 0 ? from - 1 : s.size() + from;
    for (qint64 found = 0;;) {
        at = from > 0 ? s.indexOf(sought, at) : s.lastIndexOf(sought, at);
        if (at < 0) return sqlite3_result_int64(ctx, 0);
        if (++found == nth) return sqlite3_result_int64(ctx, at + 1);
        // Moves by one character and not by the length of the sought text, so overlapping matches
        // count: the second 'aa' in 'aaa' is at 2.
        at += from > 0 ? 1 : -1;
        // A backward search that has used up the text must stop here, because lastIndexOf reads a
        // negative start as counted from the end and would begin again there.
        if (at < 0) return sqlite3_result_int64(ctx, 0);
    }
}

void fnLength(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    // A number is measured in its Oracle text form: 0.5 is ".5" and has length 2.
    const QString s = sqlite3_value_type(a[0]) == SQLITE_TEXT ? text(a[0]) : numberText(sqlite3_value_double(a[0]));
    sqlite3_result_int64(ctx, s.size());
}

// --- conversions ---------------------------------------------------------------------------

NumericCharacters nlsArgument(sqlite3_context* ctx, int argc, sqlite3_value** a, int index, bool& ok)
{
    // ok tells a default from a failure: an absent or NULL argument gives '.' and ',' with ok
    // true, while a malformed one sets ORA-12702 and ok false, after which the caller must return
    // without a result.
    ok = true;
    if (argc <= index || isNull(a[index])) return {};
    const auto nls = parseNlsNumeric(text(a[index]));
    if (!nls) {
        raise(ctx, "ORA-12702", QStringLiteral("invalid NLS parameter string used in SQL function"));
        ok = false;
        return {};
    }
    return *nls;
}

void fnToCharNum(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        double v = 0;
        if (!number(ctx, a[0], v)) return;
        // Without a model the NLS argument is not read at all, so even a malformed one passes
        // here.
        if (argc == 1 || isNull(a[1])) return resultText(ctx, numberText(v));
        bool ok = false;
        const NumericCharacters nls = nlsArgument(ctx, argc, a, 2, ok);
        if (ok) resultText(ctx, formatNumber(v, text(a[1]), nls));
    });
}

void fnToCharDate(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        double v = 0;
        if (!number(ctx, a[0], v)) return;
        resultText(ctx, formatDate(v, argc > 1 && !isNull(a[1]) ? text(a[1]) : QString()));
    });
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    // A value that is already a number needs no parsing; model and NLS argument are ignored for
    // it.
    if (sqlite3_value_type(a[0]) != SQLITE_TEXT) return fnNum(ctx, 1, a);
    bool ok = false;
    const NumericCharacters nls = nlsArgument(ctx, argc, a, 2, ok);
    if (!ok) return;
    const auto v = parseNumber(text(a[0]), argc > 1 && !isNull(a[1]) ? text(a[1]) : QString(), nls);
    if (!v) return raise(ctx, "ORA-01722", QStringLiteral("invalid number"));
    resultNumber(ctx, *v);
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    // A number here is taken as a day count already. It is returned as REAL even when whole,
    // unlike resultNumber, so a midnight date keeps the storage type of other dates.
    if (sqlite3_value_type(a[0]) != SQLITE_TEXT) return sqlite3_result_double(ctx, sqlite3_value_double(a[0]));
    guarded(ctx, [&] {
        sqlite3_result_double(ctx, parseDate(text(a[0]), argc > 1 && !isNull(a[1]) ? text(a[1]) : QString()));
    });
}

void fnTruncDate(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    double v = 0;
    if (!number(ctx, a[0], v)) return;
    const TDateTime d(v);
    const QString model = argc > 1 && !isNull(a[1]) ? text(a[1]).toUpper() : QStringLiteral("DD");
    // Taking the calendar day drops the time, so the result is midnight whichever model applies.
    // For 17/05/2024, "MM" gives 01/05/2024 and "YYYY" gives 01/01/2024.
    QDate date = d.toDate();
    if (model == QLatin1String("MM") || model == QLatin1String("MON") || model == QLatin1String("MONTH"))
        date = QDate(date.year(), date.month(), 1);
    else if (model == QLatin1String("YYYY") || model == QLatin1String("YEAR") || model == QLatin1String("Y"))
        date = QDate(date.year(), 1, 1);
    else if (model != QLatin1String("DD") && model != QLatin1String("DDD") && model != QLatin1String("J"))
        return raise(ctx, "ORA-01898", QStringLiteral("too many precision specifiers"));
    sqlite3_result_double(ctx, TDateTime::fromDate(date).days);
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(ctx);
    double v = 0;
    double n = 0;
    if (!number(ctx, a[0], v) || !number(ctx, a[1], n)) return;
    const TDateTime d(v);
    const QDate date = d.toDate();
    QDate moved = date.addMonths(int(n));
    // The last day of a month moves to the last day of the target month. addMonths shortens 31
    // January to the end of February by itself, but 28/02/2023 plus one month would stay on the
    // 28th; this makes it 31/03/2023.
    if (date.day() == date.daysInMonth()) moved = QDate(moved.year(), moved.month(), moved.daysInMonth());
    // The move works on the calendar day alone, so the time of day is added back.
    sqlite3_result_double(ctx, TDateTime::fromDate(moved).days + d.timeFraction());
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    double v = 0;
    if (!number(ctx, a[0], v)) return;
    const TDateTime d(v);
    const QDate date = d.toDate();
    sqlite3_result_double(ctx, TDateTime::fromDate(QDate(date.year(), date.month(), date.daysInMonth())).days + d.timeFraction());
}

void fnMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(ctx);
    double x = 0;
    double y = 0;
    if (!number(ctx, a[0], x) || !number(ctx, a[1], y)) return;
    const QDate d1 = TDateTime(x).toDate();
    const QDate d2 = TDateTime(y).toDate();
    const double months = (d1.year() - d2.year()) * 12.0 + (d1.month() - d2.month());
    // The same day of the month, or the last day in both, counts as whole months and the times are
    // ignored: 31/03/2023 against 28/02/2023 is exactly 1.
    if (d1.day() == d2.day() || (d1.day() == d1.daysInMonth() && d2.day() == d2.daysInMonth()))
        return resultNumber(ctx, months);
    // Otherwise the rest is counted in months of 31 days: 15 March against 1 January of the same
    // year at midnight is 2 + 14 / 31, about 2.45. The time difference is a part of a day, hence
    // divided by 31 as well.
    resultNumber(ctx, months + (d1.day() - d2.day()) / 31.0 + (TDateTime(x).timeFraction() - TDateTime(y).timeFraction()) / 31.0);
}

// --- session-bound -------------------------------------------------------------------------

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    guarded(ctx, [&] { sqlite3_result_double(ctx, host(ctx)->statementClock()); });
}

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, host(ctx)->userName()); }

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** a)
{
    guarded(ctx, [&] { sqlite3_result_int64(ctx, host(ctx)->nextValue(text(a[0]))); });
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** a)
{
    guarded(ctx, [&] { sqlite3_result_int64(ctx, host(ctx)->currentValue(text(a[0]))); });
}

// type matters for doubles alone: a midnight date is a whole number that resultNumber would store
// as INTEGER, so a result declared as Date bypasses it.
void resultVariant(sqlite3_context* ctx, const Variant& v, DbType type)
{
    switch (v.type()) {
    case Variant::Type::Null:
    case Variant::Type::Empty: return sqlite3_result_null(ctx);
    case Variant::Type::Bool:
    case Variant::Type::Int8:
    case Variant::Type::Int16:
    case Variant::Type::Int32:
    case Variant::Type::Int64: return sqlite3_result_int64(ctx, v.toInt());
    case Variant::Type::Double:
        if (type == DbType::Date) return sqlite3_result_double(ctx, v.toDouble());
        return resultNumber(ctx, v.toDouble());
    case Variant::Type::DateTime: return sqlite3_result_double(ctx, v.toDateTime().days);
    case Variant::Type::Text: return resultText(ctx, v.toString());
    case Variant::Type::Bytes: {
        const QByteArray b = v.toBytes();
        return sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    }
}

// Runs a registered function with the SQL arguments after the first; its failure is kept for
// the statement to raise.
void callRoutine(sqlite3_context* ctx, FunctionHost* h, const Routine& r, int argc, sqlite3_value** a)
{
    try {
        Args args;
        // Starts at 1 because the first SQL argument names the routine, by id from fnCall and by
        // name from fnRoutine.
        for (int k = 1; k < argc; ++k) args.push_back(valueToVariant(a[k]));
        resultVariant(ctx, h->callFunction(r, args), r.resultType);
    } catch (...) {
        // An SQLite error carries just a text, so the exception itself is handed to the host with
        // its type intact. The error set next only serves to stop the statement.
        h->keepError(std::current_exception());
        sqlite3_result_error(ctx, "routine failed", -1);
    }
}

void fnCall(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    FunctionHost* h = host(ctx);
    const Routine* r = RoutineRegistry::instance().at(int(sqlite3_value_int64(a[0])));
    if (!r || !r->isFunction) return raise(ctx, "ORA-06550", QStringLiteral("routine not found"));
    callRoutine(ctx, h, *r, argc, a);
}

// A routine by its qualified name: the engine's own SQL (a trigger stored in the file) cannot
// know the ids a process gives the routines it registers.
void fnRoutine(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (argc < 1 || isNull(a[0])) return raise(ctx, "ORA-06550", QStringLiteral("routine not found"));
    const Routine* r = RoutineRegistry::instance().find(text(a[0]));
    // argc - 1 leaves out the name. A routine with minArgs 1 and maxArgs 2 is thus called with two
    // or three SQL arguments.
    if (!r || !r->isFunction || argc - 1 < r->minArgs || argc - 1 > r->maxArgs)
        return raise(ctx, "ORA-06550", QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(text(a[0])));
    callRoutine(ctx, host(ctx), *r, argc, a);
}

void fnPackageValue(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    resultVariant(ctx, host(ctx)->packageValue(text(a[0]).toUpper()), DbType::Unknown);
}

// NULL when the client said nothing, as the server's erpdb_client_info gives it.
void fnClientInfo(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QString info = host(ctx)->clientInformation();
    if (info.isEmpty()) return sqlite3_result_null(ctx);
    resultText(ctx, info);
}

// --- LISTAGG ... WITHIN GROUP (ORDER BY ...) ----------------------------------------------

struct ListaggRow {
    QString value;
    // One key per entry of ListaggState::flags and in the same order; the sort reads both by the
    // same index.
    std::vector<Variant> keys;
};
struct ListaggState {
    std::vector<ListaggRow> rows;
    QString separator;
    std::vector<int> flags;  // per key: bit 0 descending, bit 1 nulls first
};
// SQLite owns the aggregate's memory (zero-filled); the state is built in it on the first row
// and destroyed by the final call.
struct ListaggSlot {
    // Relies on SQLite's zero-filled memory: false until listaggStep has built the state in
    // storage. Until then state() must not be used.
    bool ready;
    alignas(ListaggState) unsigned char storage[sizeof(ListaggState)];
    ListaggState* state() { return std::launder(reinterpret_cast<ListaggState*>(storage)); }
};

// Two numbers compare by value, so 2 comes before 10; any other pair compares as text, where "10"
// comes before "2". The sort deals with NULL keys before it calls this.
int compareVariants(const Variant& x, const Variant& y)
{
    if (x.isNumeric() && y.isNumeric()) {
        const double a = x.toDouble();
        const double b = y.toDouble();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    const QString a = x.toString();
    const QString b = y.toString();
    return a < b ? -1 : a > b ? 1 : 0;
}

void listaggStep(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    auto* slot = static_cast<ListaggSlot*>(sqlite3_aggregate_context(ctx, sizeof(ListaggSlot)));
    if (!slot) return sqlite3_result_error_nomem(ctx);
    if (!slot->ready) {
        ::new (slot->storage) ListaggState();
        slot->ready = true;
        ListaggState* st = slot->state();
        // The arguments are value, separator, then pairs of key and flags. Separator and flags are
        // read from the group's first row and hold for all of it; the keys are read for each row
        // kept.
        st->separator = isNull(a[1]) ? QString() : text(a[1]);
        for (int k = 3; k < argc; k += 2) st->flags.push_back(int(sqlite3_value_int64(a[k])));
    }
    // NULL values are left out of the list and add no separator. The state is built before this
    // test, so a group of NULLs alone reaches the final call with no rows and gives NULL.
    if (isNull(a[0])) return;
    ListaggRow row;
    row.value = text(a[0]);
    for (int k = 2; k < argc; k += 2) row.keys.push_back(valueToVariant(a[k]));
    slot->state()->rows.push_back(std::move(row));
}

void listaggFinal(sqlite3_context* ctx)
{
    // Size 0 asks for the existing memory without allocating any, so a group that had no rows
    // yields a null pointer here.
    auto* slot = static_cast<ListaggSlot*>(sqlite3_aggregate_context(ctx, 0));
    if (!slot || !slot->ready) return sqlite3_result_null(ctx);
    ListaggState* st = slot->state();
    const std::vector<int>& flags = st->flags;
    // The sort is stable: rows with equal keys, or all rows when no key was given, stay in the
    // order they arrived.
    std::stable_sort(st->rows.begin(), st->rows.end(), [&](const ListaggRow& x, const ListaggRow& y) {
        for (size_t k = 0; k < flags.size(); ++k) {
            const bool desc = flags[k] & 1;
            const bool nullsFirst = flags[k] & 2;
            const bool xn = x.keys[k].isNull();
            const bool yn = y.keys[k].isNull();
            if (xn || yn) {
                if (xn && yn) continue;
                // Decided before the direction is applied, so bit 1 alone places the NULLs: flags
                // 1 sorts descending with NULLs last, flags 3 descending with NULLs first.
                return xn ? nullsFirst : !nullsFirst;
            }
            const int c = compareVariants(x.keys[k], y.keys[k]);
            if (c != 0) return desc ? c > 0 : c < 0;
        }
        return false;
    });
    QStringList parts;
    for (const ListaggRow& r : st->rows) parts << r.value;
    resultText(ctx, parts.join(st->separator));
    // SQLite releases the memory as plain bytes, so the destructor must run here or the rows, keys
    // and separator would leak.
    st->~ListaggState();
    slot->ready = false;
}

struct Registration {
    const char* name;
    int argc;
    Fn fn;
    bool deterministic;
};

// An argc of -1 accepts any number of arguments. A name listed once per count lets SQLite refuse
// other counts when it prepares the statement. Functions marked false can change between rows or
// run routines, so SQLite must not reuse an earlier result for them.
const Registration kFunctions[] = {
    {"erpdb_num", 1, fnNum, true},
    {"erpdb_div", 2, fnDiv, true},
    {"erpdb_round", 1, fnRound, true},
    {"erpdb_round", 2, fnRound, true},
    {"erpdb_trunc", 1, fnTrunc, true},
    {"erpdb_trunc", 2, fnTrunc, true},
    {"erpdb_mod", 2, fnMod, true},
    {"erpdb_ceil", 1, fnUnaryMath<ceilOf>, true},
    {"erpdb_floor", 1, fnUnaryMath<floorOf>, true},
    {"erpdb_power", 2, fnPower, true},
    {"erpdb_greatest", -1, fnExtreme<true>, true},
    {"erpdb_least", -1, fnExtreme<false>, true},
    {"erpdb_text", 1, fnText, true},
    {"erpdb_concat", -1, fnConcat, true},
    {"erpdb_upper", 1, fnUpper, true},
    {"erpdb_lower", 1, fnLower, true},
    {"erpdb_initcap", 1, fnInitcap, true},
    {"erpdb_replace", 2, fnReplace, true},
    {"erpdb_replace", 3, fnReplace, true},
    {"erpdb_substr", 2, fnSubstr, true},
    {"erpdb_substr", 3, fnSubstr, true},
    {"erpdb_trim", 1, fnTrim<true, true>, true},
    {"erpdb_trim", 2, fnTrim<true, true>, true},
    {"erpdb_ltrim", 1, fnTrim<true, false>, true},
    {"erpdb_ltrim", 2, fnTrim<true, false>, true},
    {"erpdb_rtrim", 1, fnTrim<false, true>, true},
    {"erpdb_rtrim", 2, fnTrim<false, true>, true},
    {"erpdb_chr", 1, fnChr, true},
    {"erpdb_lpad", 2, fnPad<true>, true},
    {"erpdb_lpad", 3, fnPad<true>, true},
    {"erpdb_rpad", 2, fnPad<false>, true},
    {"erpdb_rpad", 3, fnPad<false>, true},
    {"erpdb_instr", 2, fnInstr, true},
    {"erpdb_instr", 3, fnInstr, true},
    {"erpdb_instr", 4, fnInstr, true},
    {"erpdb_length", 1, fnLength, true},
    {"erpdb_to_char_num", -1, fnToCharNum, true},
    {"erpdb_to_char_date", -1, fnToCharDate, true},
    {"erpdb_to_number", -1, fnToNumber, true},
    {"erpdb_to_date", -1, fnToDate, true},
    {"erpdb_trunc_date", -1, fnTruncDate, true},
    {"erpdb_add_months", 2, fnAddMonths, true},
    {"erpdb_last_day", 1, fnLastDay, true},
    {"erpdb_months_between", 2, fnMonthsBetween, true},
    // Fixed for a statement, as SYSDATE and USER are in Oracle: SQLite may compute them once
    // per statement instead of once per row.
    {"erpdb_sysdate", 0, fnSysdate, true},
    {"erpdb_user", 0, fnUser, true},
    {"erpdb_nextval", 1, fnNextval, false},
    {"erpdb_currval", 1, fnCurrval, false},
    {"erpdb_call", -1, fnCall, false},
    {"erpdb_routine", -1, fnRoutine, false},
    {"erpdb_package_value", 1, fnPackageValue, false},
    {"erpdb_client_info", 0, fnClientInfo, true},
};

}  // namespace

// The way back from resultVariant, used for routine arguments and sort keys. Whole numbers stored
// by resultNumber arrive as 64-bit integers, and dates as plain doubles, since SQLite has no date
// type to tell them by. NULL gives a default Variant.
Variant valueToVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Variant(std::int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(v));
    case SQLITE_TEXT: return Variant(text(v));
    case SQLITE_BLOB:
        return Variant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return Variant();
    }
}

// h is stored as a bare pointer with no destructor callback, so the caller keeps ownership and the
// host must outlive the use of these functions on the connection.
void registerFunctions(sqlite3* db, FunctionHost* h)
{
    for (const Registration& r : kFunctions) {
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0)
                          | (r.deterministic ? SQLITE_INNOCUOUS : 0);
        sqlite3_create_function_v2(db, r.name, r.argc, flags, h, r.fn, nullptr, nullptr, nullptr);
    }
    registerColumnLimitFunctions(db);
    // Registered apart from the table because an aggregate has a step and a final callback in
    // place of the single function.
    sqlite3_create_function_v2(db, "erpdb_listagg", -1, SQLITE_UTF8, nullptr, nullptr, listaggStep,
                               listaggFinal, nullptr);
}

}  // namespace erp::erpdb::sql
