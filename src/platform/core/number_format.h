#pragma once
// Numbers to text and back, in the module's format settings.

#include <QString>
#include <optional>

namespace erp {

// Formats value with a desktop-toolkit style pattern such as "###,###,##0.00" or
// "#,0.00;-#,0.00": up to three sections (positive;negative;zero) split by ';', '0' and '#' digit
// placeholders, ',' in the integer part switches thousands separators on, the first '.' marks the
// decimals, halves round away from zero, quoted text and any other character are literals.
// An empty pattern gives floatToStr(value).
QString formatFloat(const QString& pattern, double value);

// A count and its noun, the thousands grouped as the settings group them: "1 linha exportada",
// "600.169 ordens". one is the noun after 1, many after any other count.
QString countText(qint64 count, const QString& one, const QString& many);

// General format: up to 15 significant digits, no thousands separators, the decimal separator
// of the settings ("1234,5", "0,1", "1E20" for very large values).
QString floatToStr(double value);

// Text to number with the settings' decimal separator. Blanks around the text are allowed, a
// thousands separator is not. Empty or malformed text gives nullopt.
std::optional<double> tryStrToFloat(const QString& text);
std::optional<qint64> tryStrToInt(const QString& text);

// The same, raising ConversionError with a message that quotes the text.
double strToFloat(const QString& text);
qint64 strToInt(const QString& text);

}  // namespace erp
