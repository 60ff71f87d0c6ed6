#pragma once
// Dates to text and back, in the module's format settings.

#include "datetime.h"

#include <QString>
#include <optional>

namespace erp {

// Formats with the toolkit's date pattern letters: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss,
// z, zzz; "m" right after an hour means minutes ("hh:mm:ss"); '/' and ':' print the settings'
// separators; quoted text is literal.
QString formatDateTime(const QString& pattern, TDateTime value);

// The short date format; with " hh:nn:ss" added when the value has a time of day.
QString dateToStr(TDateTime value);
QString dateTimeToStr(TDateTime value);

// Parses a date in the short date format, optionally followed by a time "hh:nn[:ss]".
std::optional<TDateTime> tryStrToDateTime(const QString& text);

}  // namespace erp
