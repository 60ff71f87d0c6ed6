/*
 * Builds and rewrites the lookup's SQL as a list of lines. openStatement lays down the wrapped
 * query and both markers; replaceSearch and replaceOrder later find those markers and swap what
 * follows them, so they need a list that openStatement began. searchLine turns a column, an
 * operator and a text into the line for replaceSearch and the value to bind with it. Nothing is
 * remembered between calls: the caller keeps the list and passes it in again.
 */
#include "lookup_statement.h"

#include "platform/core/errors.h"
#include "platform/data/sql_text.h"

namespace erp::lookup {
namespace {

// Searches from the end because the caller's query stands before the markers and could itself
// contain the same comment text. A list without the marker raises Error.
qsizetype lastLineContaining(const QStringList& lines, QStringView marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            return i;
    throw Error(QStringLiteral("Texto da pesquisa sem a marca %1").arg(marker));
}

QString bindRef()
{
    return QLatin1Char(':') + QString::fromUtf16(kSearchParam);
}

}  // namespace

const QStringList& searchOperators()
{
    static const QStringList operators{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return operators;
}

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString escapeLike(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QChar(kLikeEscape))
            escaped += QChar(kLikeEscape);
        escaped += c;
    }
    return escaped;
}

Predicate Predicado(const QString& operatorText, const QString& value)
{
    const QString like = QStringLiteral("LIKE %1 ESCAPE '%2'").arg(bindRef(), QChar(kLikeEscape));
    const QString any = QStringLiteral("%");
    // The case numbers are positions in searchOperators(), so reordering that list would give
    // operators the wrong pattern. For "A_1", Iniciado binds A\_1% and Contendo binds %A\_1%: the
    // added percent signs are the only wildcards.
    const qsizetype op = searchOperators().indexOf(operatorText);
    switch (op) {
    case 0:  // Iniciado
        return {like, escapeLike(value) + any};
    case 1:  // Finalizado
        return {like, any + escapeLike(value)};
    case 2:  // Contendo
        return {like, any + escapeLike(value) + any};
    case -1:
        throw Error(QStringLiteral("Operador de pesquisa desconhecido: %1").arg(operatorText));
    default:  // a comparison, the operator as listed
        // The value goes in unescaped here, because '%' and '_' are ordinary characters to a
        // comparison.
        return {operatorText + QLatin1Char(' ') + bindRef(), value};
    }
}

SearchLine searchLine(const QString& column, CaseOption caseOption, const QString& operatorText,
                      const QString& searchText)
{
    QString expression = quoteIdentifier(column);
    QString value = searchText;
    switch (caseOption) {
    case CaseOption::Upper:
        expression = QStringLiteral("UPPER(%1)").arg(expression);
        value = value.toUpper();
        break;
    case CaseOption::Lower:
        expression = QStringLiteral("LOWER(%1)").arg(expression);
        value = value.toLower();
        break;
    case CaseOption::Exact:
        break;
    }
    // Blanks are trimmed before the wildcards are added, otherwise they would become part of the
    // pattern: " abc " with Upper and Contendo binds %ABC%.
    const Predicate predicate = Predicado(operatorText, value.trimmed());
    return {QStringLiteral("WHERE %1 %2").arg(expression, predicate.condition), predicate.value};
}

QStringList openStatement(const QString& callerSql, const QString& orderField)
{
    // The caller's query stays a single element at index 1, whatever line breaks it holds;
    // countStatement relies on that position. Both markers are written even without a search or an
    // ordering, so that later replacements find their place.
    QStringList lines{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(")"),
                      QString::fromUtf16(kWhereMarker), QString::fromUtf16(kOrderByMarker)};
    const QString order = orderField.trimmed();
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteIdentifier(order);
    return lines;
}

void replaceSearch(QStringList& lines, const QString& whereLine)
{
    const qsizetype where = lastLineContaining(lines, kWhereMarker);
    const qsizetype order = lastLineContaining(lines, kOrderByMarker);
    // Drops the WHERE marker and any old search line, up to the ORDER BY marker. With the markers
    // at 3 and 5, two lines go; the two inserts at 3 then put the marker back above the new line.
    if (order > where)
        lines.remove(where, order - where);
    else
        lines.remove(where);
    lines.insert(where, whereLine);
    lines.insert(where, QString::fromUtf16(kWhereMarker));
}

void replaceOrder(QStringList& lines, const QString& column)
{
    const qsizetype order = lastLineContaining(lines, kOrderByMarker);
    // The ordering is the last section, so cutting the list at its marker loses nothing else.
    lines.resize(order);
    lines << QString::fromUtf16(kOrderByMarker) << QStringLiteral("ORDER BY ") + quoteIdentifier(column);
}

QStringList countStatement(const QStringList& lines)
{
    // Works on a copy, so the statement being shown keeps its ordering. The caller's query is
    // edited before the prepend below moves it from index 1 to 2.
    QStringList counted = lines.first(lastLineContaining(lines, kOrderByMarker));
    if (counted.size() > 1)
        counted[1] = withoutOuterOrdering(counted[1]);
    counted.prepend(QStringLiteral("SELECT COUNT(*) FROM ("));
    counted << QStringLiteral(") RESULTADO");
    return counted;
}

}  // namespace erp::lookup
