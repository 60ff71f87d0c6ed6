/*
 * Turns a tax number into its punctuated form by reducing it to a string of 11 or 14 digits and
 * cutting that string at fixed positions. Numeric values are padded to one of these lengths, while
 * texts must already have one of them; the length alone chooses the form.
 */
#include "platform/erpdb/schema/routines/tax_number.h"

namespace erp::erpdb::schema {

namespace {

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits.append(c);
    return digits;
}

// Expects 11 or 14 digits; any length but 14 is cut as a CPF.
QString formatDigits(const QString& d)
{
    if (d.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

}  // namespace

Variant formatTaxNumber(const Variant& number)
{
    if (number.isNullOrEmpty())
        return Variant();
    if (number.isNumeric()) {
        const std::int64_t value = number.toInt();
        if (value < 0)
            return number.toString();
        QString digits = QString::number(value);
        // 191 is padded to "00000000191" and shown as 000.000.001-91.
        if (digits.size() <= 11)
            return formatDigits(digits.rightJustified(11, u'0'));
        // 123456000195 has 12 digits, is padded to "00123456000195" and shown as
        // 00.123.456/0001-95.
        if (digits.size() <= 14)
            return formatDigits(digits.rightJustified(14, u'0'));
        return digits;
    }
    const QString text = number.toString();
    const QString digits = digitsOf(text);
    if (digits.size() == 11 || digits.size() == 14)
        return formatDigits(digits);
    return text;
}

}  // namespace erp::erpdb::schema
