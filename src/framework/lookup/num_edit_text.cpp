/*
 * Converts between the numeric field's text and a double. Reading filters the text into a plain
 * C-locale number, and writing hands a pattern built from the decimals to formatFloat.
 */
#include "num_edit_text.h"

#include "platform/core/number_format.h"

namespace erp::lookup {
namespace {

QString decimalsPattern(int decimals)
{
    return decimals > 0 ? QStringLiteral(".") + QString(decimals, QLatin1Char('0')) : QString();
}

}  // namespace

double numEditValue(const QString& text, QChar decimalSeparator)
{
    QByteArray work("0");
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            work += char(c.unicode());
        } else if (c == decimalSeparator && !separatorSeen) {
            work += '.';
            separatorSeen = true;
        }
    }
    // An unchanged "0" means that nothing was kept, so a lone '-' is not treated as negative.
    const bool negate = work != "0" && text.startsWith(QLatin1Char('-'));
    const double value = work.toDouble();  // "0", "012.5" and "0." all read; C locale
    return negate && value != 0 ? -value : value;  // never a negative zero
}

QString numEditFixedText(double value, int decimals)
{
    return formatFloat(QStringLiteral("0") + decimalsPattern(decimals), value);
}

QString numEditDisplayText(double value, int decimals, bool separators)
{
    if (!separators)
        return numEditFixedText(value, decimals);
    return formatFloat(QStringLiteral("#,##0") + decimalsPattern(decimals), value);
}

}  // namespace erp::lookup
