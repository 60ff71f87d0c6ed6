/*
 * Asks SQLite which base column a result column comes from and whether that column is declared NOT
 * NULL. The select is only prepared for this, not run. For a view the declaration is not enough,
 * since a join can supply nulls, so the view's stored text must also pass a few plain text tests.
 * Each doubtful case ends in false.
 */
#include "column_nullability.h"

#include "sqlite_handle.h"

#include <sqlite3.h>

namespace erp::erpdb {
namespace {

// Doubles inner quotes so that the name stays one identifier: a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString out = name;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The view reads the table first, once, and nothing may empty its rows: no right or full join,
// no compound select, the table named once, after FROM and outside any parentheses.
bool viewReadsTableFirst(sqlite3* db, const QString& view, const QString& table)
{
    sqlite3_stmt* st = nullptr;
    QString definition;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1", -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray name = view.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            definition = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    if (definition.isEmpty())
        return false;
    const QString upper = definition.toUpper();
    // These are substring tests, so a column or literal that merely contains UNION also gives
    // false. That loses an answer but does not claim a wrong one.
    for (const char* word : {"RIGHT ", "FULL ", "NATURAL ", "UNION", "INTERSECT", "EXCEPT"})
        if (upper.contains(QLatin1String(word)))
            return false;
    const QString name = quoted(table);
    const qsizetype at = definition.indexOf(name);
    if (at < 0 || definition.indexOf(name, at + 1) >= 0)
        return false;
    // A table reached through JOIN or after a comma fails here, because the text before its name
    // does not end in FROM.
    if (!definition.left(at).trimmed().endsWith(QLatin1String("FROM"), Qt::CaseInsensitive))
        return false;
    int depth = 0;
    for (qsizetype i = 0; i < at; ++i) {
        if (definition[i] == QLatin1Char('('))
            ++depth;
        else if (definition[i] == QLatin1Char(')'))
            --depth;
    }
    // A depth above 0 means the name stands inside a subquery, whose rows the outer query may join
    // or leave out.
    return depth == 0;
}

}  // namespace

bool columnNeverNull(sqlite3* db, const QString& relation, const QString& column)
{
    const QByteArray select = (QStringLiteral("SELECT ") + quoted(column) + QStringLiteral(" FROM ") + quoted(relation)).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, select.constData(), int(select.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    const char* database = sqlite3_column_database_name(st, 0);
    const char* table = sqlite3_column_table_name(st, 0);
    const char* origin = sqlite3_column_origin_name(st, 0);
    int notNull = 0;
    // An expression has no origin column, so its names are null and the answer is false.
    const bool known = database && table && origin
                       && sqlite3_table_column_metadata(db, database, table, origin, nullptr, nullptr, &notNull, nullptr,
                                                        nullptr)
                              == SQLITE_OK;
    // The name pointers belong to the statement, so the table name is copied before finalize frees
    // them.
    const QString originTable = table ? QString::fromUtf8(table) : QString();
    sqlite3_finalize(st);
    if (!known || notNull == 0)
        return false;
    return originTable == relation || viewReadsTableFirst(db, relation, originTable);
}

}  // namespace erp::erpdb
