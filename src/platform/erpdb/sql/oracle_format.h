#pragma once
// Oracle's conversions between numbers, dates and text: TO_CHAR with number models ('09',
// 'FM999G999G990D00') and date models ('DD/MM/RRRR', 'DD/MM/YYYY HH24:MI'), TO_NUMBER, TO_DATE,
// and the text Oracle gives a number or a date without a model.

#include <QChar>
#include <QString>
#include <optional>

namespace erp::erpdb::sql {

struct NumericCharacters {
    QChar decimal = QLatin1Char('.');
    QChar group = QLatin1Char(',');
};

// "NLS_NUMERIC_CHARACTERS=,." (the third argument of TO_CHAR / TO_NUMBER); nullopt when malformed.
std::optional<NumericCharacters> parseNlsNumeric(const QString& nls);

// A number without a model: up to 15 significant digits, no trailing zeros, no leading zero
// before the decimal point (0.5 gives ".5"), as Oracle writes it.
QString numberText(double value);

// TO_CHAR(number, model). Raises EngineError ORA-01481 for an invalid model; a value too wide for
// the model gives the model's width in '#', as Oracle does.
QString formatNumber(double value, const QString& model, const NumericCharacters& nls);

// TO_CHAR(date, model); the date as a day count (see TDateTime). Raises ORA-01821 for an
// invalid model. The default model is "DD/MM/RR".
QString formatDate(double days, const QString& model);

// TO_NUMBER(text[, model]); nullopt when the text is no number (ORA-01722 for the caller).
std::optional<double> parseNumber(const QString& text, const QString& model, const NumericCharacters& nls);

// TO_DATE(text[, model]); without a model "DD/MM/YYYY [HH24:MI[:SS]]" or "YYYY-MM-DD". Raises
// ORA-01861 / ORA-01843 / ORA-01847 when the text does not fit.
double parseDate(const QString& text, const QString& model);

}  // namespace erp::erpdb::sql
