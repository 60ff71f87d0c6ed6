/*
 * Turns doubles into text, by pattern or in general form, and parses typed text back, reading the
 * separators from formatSettings() on each call. formatFloat splits the pattern into sections,
 * picks one by the value, rounds a Decimal to that section's decimals and hands it to
 * formatSection, which walks the pattern again to print. Parsing goes through parseNumber, one
 * character check for floats and integers alike; the try functions report failure as nullopt and
 * the strTo ones turn that into ConversionError.
 */
#include "number_format.h"

#include "decimal.h"
#include "errors.h"
#include "format_settings.h"

#include <QStringList>
#include <cmath>

namespace erp {

namespace {

// Splits a pattern into its sections, leaving ';' inside quotes alone.
QStringList splitSections(const QString& pattern)
{
    // Starts with one empty section, so sections[0] exists even for an empty pattern.
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        // Quote characters stay in the section text, because analyse and formatSection each track
        // quoting again on their own.
        sections.last().append(c);
    }
    return sections;
}

// What a section asks for, gathered before printing: "#,##0.0#" gives 4 integer placeholders, 1
// minimum integer digit, 1 to 2 decimals and thousands on.
struct SectionShape {
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;  // placeholders from the first integer '0' on
    int minDecimals = 0;       // up to the last decimal '0'
    int maxDecimals = 0;
    bool thousands = false;
};

// Reads the section with the same quote rule as formatSection; the two must agree on which
// characters are placeholders, or the digits land in the wrong places.
SectionShape analyse(const QString& section)
{
    SectionShape shape;
    bool inDecimals = false;
    bool seenIntegerZero = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'.') {
            inDecimals = true;
        } else if (c == u',') {
            if (!inDecimals) shape.thousands = true;
        } else if (c == u'0' || c == u'#') {
            if (inDecimals) {
                ++shape.maxDecimals;
                if (c == u'0') shape.minDecimals = shape.maxDecimals;
            } else {
                ++shape.integerPlaceholders;
                if (c == u'0') seenIntegerZero = true;
                // Once a '0' is seen, later '#' count too: "0##" demands three digits, so 7 prints
                // as 007.
                if (seenIntegerZero) ++shape.minIntegerDigits;
            }
        }
    }
    return shape;
}

// Expects a value already rounded to the section's decimals. Its negative flag is not looked at: a
// minus appears only through withMinus or as a literal in the section.
QString formatSection(const QString& section, const Decimal& rounded, bool withMinus)
{
    const SectionShape shape = analyse(section);
    const FormatSettings& fs = formatSettings();

    std::string intDigits = rounded.integerDigits();
    // integerDigits() is empty below 1, so this padding is what puts the 0 in front of "0,50".
    if (static_cast<int>(intDigits.size()) < shape.minIntegerDigits)
        intDigits.insert(0, static_cast<size_t>(shape.minIntegerDigits) - intDigits.size(), '0');
    std::string decDigits = rounded.fractionDigits(shape.maxDecimals);
    // Drops trailing zeros that only a '#' would show: 1.5 under "0.##" keeps "5", and 2 keeps
    // nothing, which also suppresses the separator further down.
    while (static_cast<int>(decDigits.size()) > shape.minDecimals && decDigits.back() == '0')
        decDigits.pop_back();

    const int n = static_cast<int>(intDigits.size());
    QString out;
    if (withMinus) out.append(u'-');

    auto emitIntegerDigit = [&](int index) {  // index into intDigits, left to right
        out.append(QLatin1Char(intDigits[static_cast<size_t>(index)]));
        const int fromRight = n - 1 - index;
        // Counted from the right over the padded digits; fromRight > 0 keeps a separator from
        // following the last digit.
        if (shape.thousands && fromRight > 0 && fromRight % 3 == 0)
            out.append(fs.thousandSeparator);
    };

    bool inDecimals = false;
    int integerSeen = 0;
    int decimalSeen = 0;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out.append(c);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'.' && !inDecimals) {
            inDecimals = true;
            if (shape.integerPlaceholders == 0)  // "." alone still shows the whole part
                for (int i = 0; i < n; ++i) emitIntegerDigit(i);
            if (!decDigits.empty()) out.append(fs.decimalSeparator);
        } else if (c == u',') {
            // switches thousands on; not printed itself
        } else if (c == u'0' || c == u'#') {
            if (inDecimals) {
                if (decimalSeen < static_cast<int>(decDigits.size()))
                    out.append(QLatin1Char(decDigits[static_cast<size_t>(decimalSeen)]));
                ++decimalSeen;
            } else {
                // Placeholder k stands for the digit at position (p-1-k) from the right; the
                // first one also takes every digit the pattern has no placeholder for.
                const int position = shape.integerPlaceholders - 1 - integerSeen;
                // With 1234567 under "#,##0", n is 7 and p is 4: the first placeholder prints
                // indexes 0 to 3 ("1.234.") and the others one digit each, giving 1.234.567. With
                // 5, the upper bound is negative for the first three, so they print nothing.
                const int first = integerSeen == 0 ? 0 : n - 1 - position;
                for (int i = std::max(first, 0); i <= n - 1 - position; ++i) emitIntegerDigit(i);
                ++integerSeen;
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

// Copies the text into the plain form strtod reads, letting through only the characters allowed
// here; a thousands separator therefore ends in nullopt. integerOnly leaves just digits and a
// leading sign.
std::optional<double> parseNumber(const QString& text, bool integerOnly)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    std::string ascii;
    ascii.reserve(static_cast<size_t>(t.size()));
    const QChar decimal = formatSettings().decimalSeparator;
    bool seenDigit = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit() also accepts digits of other scripts, which the cast to char would garble,
        // hence the ASCII limit.
        if (c.isDigit() && c.unicode() < 128) {
            ascii.push_back(static_cast<char>(c.unicode()));
            seenDigit = true;
        } else if ((c == u'+' || c == u'-') &&
                   (i == 0 || (!integerOnly && (t[i - 1] == u'e' || t[i - 1] == u'E')))) {
            ascii.push_back(static_cast<char>(c.unicode()));
        } else if (!integerOnly && c == decimal) {
            ascii.push_back('.');
        } else if (!integerOnly && (c == u'e' || c == u'E') && seenDigit) {
            ascii.push_back('e');
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    // strtod must consume everything: "1,2,3" stops at the second point and "1E" at the e, so both
    // are refused. An overflow such as "1E999" comes back infinite and is refused as well.
    if (end == nullptr || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

QString formatFloat(const QString& pattern, double value)
{
    if (!std::isfinite(value)) return floatToStr(value);
    const QStringList sections = splitSections(pattern);
    if (pattern.isEmpty()) return floatToStr(value);

    // The section is chosen by the sign before rounding, and the zero section by the value after
    // rounding with the positive section's decimals.
    const Decimal exact = Decimal::fromDouble(value);
    // Only decides whether the value counts as zero; the printed digits are rounded anew below,
    // since the chosen section may have other decimals.
    const Decimal roundedByFirst = exact.roundedTo(analyse(sections[0]).maxDecimals);
    QString section = sections[0];
    bool withMinus = false;
    if (roundedByFirst.isZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
    } else if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        // The section supplies its own sign: -5 under "0.00;(0.00)" prints (5,00).
        section = sections[1];
    } else if (value < 0) {
        withMinus = true;
    }
    const Decimal rounded = exact.roundedTo(analyse(section).maxDecimals);
    // Without a negative section, -0.001 under "0.00" prints 0,00 and not -0,00.
    if (rounded.isZero()) withMinus = false;
    return formatSection(section, rounded, withMinus);
}

QString floatToStr(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal d = Decimal::fromDouble(value);
    if (d.isZero()) return QStringLiteral("0");
    QString out;
    if (d.negative) out.append(u'-');
    const int digits = static_cast<int>(d.digits.size());
    // pointPos is one more than the exponent: 1E14 has 15 and is written out, 1E15 has 16 and is
    // not. At the small end 0,0001 has -3 and stays plain, while 0.00001 becomes 1E-5.
    if (d.pointPos > 15 || d.pointPos < -3) {  // scientific, as the toolkit does past 15 digits
        out.append(QLatin1Char(d.digits[0]));
        if (digits > 1) {
            out.append(formatSettings().decimalSeparator);
            out.append(QString::fromLatin1(d.digits.substr(1)));
        }
        out.append(QStringLiteral("E%1").arg(d.pointPos - 1));
        return out;
    }
    const std::string whole = d.integerDigits();
    out.append(whole.empty() ? QStringLiteral("0") : QString::fromLatin1(whole));
    // Below 0.1 the decimals begin with zeros that are no significant digits (0.03: "03").
    const int decimals = digits - d.pointPos;
    if (decimals > 0) {
        out.append(formatSettings().decimalSeparator);
        out.append(QString::fromLatin1(d.fractionDigits(decimals)));
    }
    return out;
}

std::optional<double> tryStrToFloat(const QString& text)
{
    return parseNumber(text, false);
}

std::optional<qint64> tryStrToInt(const QString& text)
{
    if (!parseNumber(text, true)) return std::nullopt;  // same character rules as for floats
    bool ok = false;
    // Reads the text again instead of converting the double, which cannot hold every integer above
    // 2^53: 9007199254740993 would come back ending in 2.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;  // out of range
    return value;
}

double strToFloat(const QString& text)
{
    if (auto v = tryStrToFloat(text)) return *v;
    // Quotes the text as given, blanks included.
    throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
}

qint64 strToInt(const QString& text)
{
    if (auto v = tryStrToInt(text)) return *v;
    throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
}

QString countText(qint64 count, const QString& one, const QString& many)
{
    // Only exactly 1 takes the singular, so 0 goes with many.
    return formatFloat(QStringLiteral("#,##0"), static_cast<double>(count)) + u' ' + (count == 1 ? one : many);
}

}  // namespace erp
