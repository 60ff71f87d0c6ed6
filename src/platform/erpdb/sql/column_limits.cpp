#include "column_limits.h"

#include "translator.h"

#include "platform/core/rounding.h"

#include <QByteArray>
#include <QStringList>
#include <cmath>
#include <sqlite3.h>

namespace erp::erpdb::sql {
namespace {

void raise(sqlite3_context* ctx, const QString& message)
{
    const QByteArray m = message.toUtf8();
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

// Characters of a UTF-8 text: every byte that does not continue a sequence starts one.
int characters(const unsigned char* utf8, int bytes)
{
    int n = 0;
    for (int k = 0; k < bytes; ++k) n += (utf8[k] & 0xC0) != 0x80;
    return n;
}

// erpdb_fit_text(value, maximum, column): 1, or ORA-12899 when the value is too long.
void fnFitText(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_int(ctx, 1);
    const auto* utf8 = sqlite3_value_text(a[0]);
    const int bytes = sqlite3_value_bytes(a[0]);
    const int maximum = sqlite3_value_int(a[1]);
    // A character takes one byte at least: most values are settled without counting.
    if (bytes <= maximum) return sqlite3_result_int(ctx, 1);
    const int actual = characters(utf8, bytes);
    if (actual <= maximum) return sqlite3_result_int(ctx, 1);
    raise(ctx, QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                   .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(a[2]))))
                   .arg(actual)
                   .arg(maximum));
}

// erpdb_fit_number(value, precision, scale): 1, or ORA-01438 when the value has more digits
// before the point than the column allows.
void fnFitNumber(sqlite3_context* ctx, int, sqlite3_value** a)
{
    const int storage = sqlite3_value_type(a[0]);
    if (storage != SQLITE_INTEGER && storage != SQLITE_FLOAT) return sqlite3_result_int(ctx, 1);
    const int precision = sqlite3_value_int(a[1]);
    const int scale = sqlite3_value_int(a[2]);
    const double limit = std::pow(10.0, precision - scale);
    bool fits = true;
    if (storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_value_int64(a[0]);
        fits = std::fabs(double(v)) < limit;
    } else {
        fits = std::fabs(roundHalfAwayFromZero(sqlite3_value_double(a[0]), scale)) < limit;
    }
    if (fits) return sqlite3_result_int(ctx, 1);
    raise(ctx, QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
}

// erpdb_pad_char(value, length): the value blank-padded to length characters, as a CHAR(length)
// column stores it; a longer value is left for the column's check to refuse.
void fnPadChar(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* utf8 = sqlite3_value_text(a[0]);
    const int bytes = sqlite3_value_bytes(a[0]);
    const int length = sqlite3_value_int(a[1]);
    const int missing = length - characters(utf8, bytes);
    if (missing <= 0) return sqlite3_result_value(ctx, a[0]);
    QByteArray padded(reinterpret_cast<const char*>(utf8), bytes);
    padded.append(missing, ' ');
    sqlite3_result_text(ctx, padded.constData(), int(padded.size()), SQLITE_TRANSIENT);
}

}  // namespace

QString columnLimitCheck(const ColumnInfo& column, const QString& qualifiedTable)
{
    const QString columnSql = quoteIdentifier(column.name);
    if ((column.type == DbType::Text || column.type == DbType::FixedChar) && column.length > 0) {
        // The column as Oracle's message names it: "SCHEMA"."TABLE"."COLUMN".
        QStringList parts;
        for (const QString& p : qualifiedTable.split(QLatin1Char('.'))) parts << quoteIdentifier(p);
        parts << columnSql;
        QString name = parts.join(QLatin1Char('.'));
        name.replace(QLatin1Char('\''), QLatin1String("''"));
        return QStringLiteral("CHECK (erpdb_fit_text(%1, %2, '%3'))").arg(columnSql).arg(column.length).arg(name);
    }
    // NUMBER(38) and wider hold any value a double carries to the digit.
    if (column.type == DbType::Number && column.precision > 0 && column.precision < 38 && column.scale != kUnspecifiedScale)
        return QStringLiteral("CHECK (erpdb_fit_number(%1, %2, %3))").arg(columnSql).arg(column.precision).arg(column.scale);
    return QString();
}

void registerColumnLimitFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "erpdb_fit_text", 3, flags, nullptr, fnFitText, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "erpdb_fit_number", 3, flags, nullptr, fnFitNumber, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "erpdb_pad_char", 2, flags, nullptr, fnPadChar, nullptr, nullptr, nullptr);
}

}  // namespace erp::erpdb::sql
