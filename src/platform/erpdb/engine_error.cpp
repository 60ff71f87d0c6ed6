/*
 * Puts the code, text and position into the one message that Error holds, and keeps each apart for
 * callers.
 */
#include "engine_error.h"

namespace erp::erpdb {
namespace {

QString compose(const QString& code, const QString& text, int line, int column)
{
    QString m = code.isEmpty() ? text : code + QLatin1String(": ") + text;
    // A line of 0 means no position, so nothing is appended.
    if (line > 0) m += QStringLiteral(" (line %1, column %2)").arg(line).arg(column);
    return m;
}

}  // namespace

EngineError::EngineError(QString code, const QString& text, int line, int column)
    : Error(compose(code, text, line, column)), code_(std::move(code)), line_(line), column_(column)
{
}

}  // namespace erp::erpdb
