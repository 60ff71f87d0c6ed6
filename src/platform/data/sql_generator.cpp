/*
 * Turns lists of columns and values into one INSERT, UPDATE or DELETE with its binds. Each list
 * has its own bind prefix: NEW_ for written values, OLD_ for the key, WAS_ and TOL_ for the
 * comparison with the values as read. sqlStatement first refuses lists that are too empty for the
 * kind, then collects assignments and conditions, and joins them at the end. namesFor must get the
 * same column and index wherever a bind is mentioned, or the text and the binds would disagree.
 */
#include "sql_generator.h"

#include "platform/core/errors.h"

#include <algorithm>
#include <cmath>

namespace erp {

namespace {

// Tells whether a name can stand unquoted and also form part of a bind name. The prefixes have
// four characters, so a column of 26 gives a bind name of 30. A first letter outside ASCII passes
// the first test but fails the second.
bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 26 || !name[0].isLetter())
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'$' || c == u'#';
    });
}

struct Names {
    QString column;  // as written in the statement
    QString bind;    // without the ':'
};

// Other names are quoted, with inner quotes doubled, and their bind is numbered by place in the
// list: Unit Price at index 2 with NEW_ gives "Unit Price" and NEW_P3.
Names namesFor(const QString& column, int index, const char* prefix)
{
    if (isPlainIdentifier(column))
        return {column, QLatin1String(prefix) + column};
    QString quoted = column;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return {u'"' + quoted + u'"', QLatin1String(prefix) + QStringLiteral("P%1").arg(index + 1)};
}

}  // namespace

SqlStatement sqlStatement(StatementKind kind, const QString& table, const std::vector<SqlColumnValue>& set,
                          const std::vector<SqlColumnValue>& where, const std::vector<SqlColumnValue>& asRead)
{
    if (table.trimmed().isEmpty())
        throw Error(QStringLiteral("No table to write the changes to"));
    if (kind != StatementKind::Delete && set.empty())
        throw Error(QStringLiteral("No column to write in table %1").arg(table));
    // The key conditions are what tie an update or delete to its row.
    if (kind != StatementKind::Insert && where.empty())
        throw Error(QStringLiteral("No key field to find the row in table %1").arg(table));

    SqlStatement st;
    QStringList parts;
    for (int i = 0; i < static_cast<int>(set.size()); ++i) {
        const Names n = namesFor(set[i].column, i, "NEW_");
        parts << (kind == StatementKind::Insert ? n.column : n.column + QStringLiteral(" = :") + n.bind);
        st.binds.push_back({n.bind, set[i].value});
    }
    QStringList conditions;
    for (int i = 0; i < static_cast<int>(where.size()); ++i) {
        const Names n = namesFor(where[i].column, i, "OLD_");
        // In SQL a comparison with NULL is never true, so a null key needs IS NULL, and then no
        // value is bound.
        if (where[i].value.isNullOrEmpty()) {
            conditions << n.column + QStringLiteral(" IS NULL");
        } else {
            conditions << n.column + QStringLiteral(" = :") + n.bind;
            st.binds.push_back({n.bind, where[i].value});
        }
    }

    if (kind == StatementKind::Update) {
        for (int i = 0; i < static_cast<int>(asRead.size()); ++i) {
            // The place in set is needed to repeat the bind name used in the SET part. A quoted
            // column at 0 in asRead and 2 in set compares with WAS_P1 and NEW_P3.
            const auto written = std::find_if(set.begin(), set.end(),
                                              [&](const SqlColumnValue& s) { return s.column == asRead[i].column; });
            if (written == set.end())
                throw Error(QStringLiteral("Column %1 of table %2 is compared but not written").arg(asRead[i].column, table));
            const Names was = namesFor(asRead[i].column, i, "WAS_");
            const Names now = namesFor(written->column, static_cast<int>(written - set.begin()), "NEW_");
            // The column text always comes from was; n supplies only the bind name.
            const auto holds = [&](const Names& n, const Variant& v) {
                return v.isNullOrEmpty() ? was.column + QStringLiteral(" IS NULL") : was.column + QStringLiteral(" = :") + n.bind;
            };
            const Variant& lido = asRead[i].value;
            if (lido.type() == Variant::Type::Double) {
                // A figure the module computed is stored as the database keeps it (15 significant
                // digits here, the column's scale on a server): what it wrote may differ from what
                // it reads back by the last digits of a double, which is no change by anyone.
                const Names tol = namesFor(asRead[i].column, i, "TOL_");
                conditions << u'(' + QStringLiteral("ABS(%1 - :%2) <= :%3").arg(was.column, was.bind, tol.bind)
                                  + QStringLiteral(" OR ") + holds(now, written->value) + u')';
                st.binds.push_back({was.bind, lido});
                // The margin grows with the figure, and its fixed part keeps it above zero for a
                // figure of 0. For 200 it is 1e-12 + 1e-12 = 2e-12.
                st.binds.push_back({tol.bind, Variant(std::fabs(lido.toDouble()) * 5e-15 + 1e-12)});
            } else {
                // The parentheses are needed because the conditions are joined with AND, which
                // binds tighter than OR. A QTY read as null and now 5 gives (QTY IS NULL OR QTY =
                // :NEW_QTY). The NEW_ value was bound with the SET part, so only the old one may
                // need adding.
                conditions << u'(' + holds(was, lido) + QStringLiteral(" OR ") + holds(now, written->value) + u')';
                if (!lido.isNullOrEmpty())
                    st.binds.push_back({was.bind, lido});
            }
        }
    }

    switch (kind) {
    case StatementKind::Insert: {
        QStringList values;
        // The binds follow the order of the column list, provided that where is empty for an
        // Insert.
        for (const BindValue& b : st.binds)
            values << u':' + b.name;
        st.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, parts.join(QStringLiteral(", ")),
                                                                       values.join(QStringLiteral(", ")));
        break;
    }
    case StatementKind::Update:
        st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                     .arg(table, parts.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND ")));
        break;
    case StatementKind::Delete:
        st.sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, conditions.join(QStringLiteral(" AND ")));
        break;
    }
    return st;
}

}  // namespace erp
