#pragma once
// The module-wide number and date format settings: Brazilian by default (decimal comma,
// thousands point, dates dd/mm/yyyy). Every text the module shows or parses without an explicit
// format goes through these.

#include <QChar>
#include <QString>

namespace erp {

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

// The one instance the whole module reads and the module's start-up adjusts.
FormatSettings& formatSettings();

// Restores the previous settings when it goes out of scope (for tests and temporary changes).
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const FormatSettings& temporary)
        : saved_(formatSettings())
    {
        formatSettings() = temporary;
    }
    ~ScopedFormatSettings() { formatSettings() = saved_; }
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    FormatSettings saved_;
};

}  // namespace erp
