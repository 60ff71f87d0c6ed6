/*
 * Rewrites a statement's lines so that one ordering clause closes them, and repeated calls replace
 * it instead of piling up.
 */
#include "order_by_clause.h"

namespace erp {

QStringList orderedByColumn(QStringList lines, const QString& fieldName)
{
    const QString marker = QStringLiteral("/* Clausula ORDER BY */");
    int found = -1;
    // The first line never counts as the marker's line.
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].contains(marker))
            found = i;
    }
    if (found > 0)
        lines.erase(lines.begin() + found, lines.end());
    else
        lines << QStringLiteral("/* Clausula WHERE */");
    QString quoted = fieldName;
    // Doubling keeps a quote inside the name from ending the identifier: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    lines << marker << QStringLiteral("ORDER BY \"") + quoted + QLatin1Char('"');
    return lines;
}

}  // namespace erp
