// The FROM clause, with Oracle's (+) outer join over comma-separated FROM lists rewritten to
// LEFT JOINs: the tables marked (+) become optional and are joined after the tables they depend
// on, with every condition that marks them (constant conditions included) in their ON clause.
// What Oracle refuses is refused with Oracle's code.

#include "translator_impl.h"

#include <QSet>

namespace erp::erpdb::sql {
namespace {

// Flattens a tree of ANDs into its conditions in written order; a = 1 AND b = 2 AND c = 3 gives
// three entries. An OR stays one entry, as it cannot be divided between ON and WHERE. The pointers
// refer into the statement's own tree, which must outlive the list.
void splitConjuncts(const Expr* e, std::vector<const Expr*>& out)
{
    if (e->kind == ExprKind::Binary && e->text == QLatin1String("AND")) {
        splitConjuncts(e->args[0].get(), out);
        splitConjuncts(e->args[1].get(), out);
    } else {
        out.push_back(e);
    }
}

// Looks at the node and then at its operands, so a mark is refused however deep it sits below an
// OR, IN or NOT. An AND nested inside another expression is let through.
void checkPlacement(const Expr& e)
{
    const bool forbidden = (e.kind == ExprKind::Binary && e.text == QLatin1String("OR"))
                           || e.kind == ExprKind::InList || e.kind == ExprKind::InQuery
                           || (e.kind == ExprKind::Unary && e.text == QLatin1String("NOT"));
    if (forbidden && containsOuterMark(e))
        TranslatorImpl::fail(e.pos, "ORA-01719", QStringLiteral("outer join operator (+) not allowed in operand of OR or IN"));
    for (const auto& a : e.args)
        if (a) checkPlacement(*a);
}

// Gathers the column references in an expression's operands and PARTITION BY list. A nested query
// is not entered, so its names add no dependency between the outer tables.
void collectNames(const Expr& e, std::vector<const Expr*>& out)
{
    if (e.kind == ExprKind::Name) out.push_back(&e);
    for (const auto& a : e.args)
        if (a) collectNames(*a, out);
    for (const auto& a : e.partitionBy)
        if (a) collectNames(*a, out);
}

// The index of the source of this scope that a column reference names, or -1.
int sourceIndex(const Expr& name, const Scope& scope)
{
    const QStringList& parts = name.parts;
    const QString col = parts.last();
    const QStringList qualifier = parts.mid(0, parts.size() - 1);
    const QString q = qualifier.join(QLatin1Char('.'));
    int found = -1;
    for (size_t k = 0; k < scope.sources.size(); ++k) {
        const Source& src = scope.sources[k];
        if (!qualifier.isEmpty()) {
            // An alias hides the table's name: after FROM emp e, the name e.id matches but emp.id
            // does not. Without an alias both the full object name and the bare name are accepted.
            const bool match = src.hasAlias ? (qualifier.size() == 1 && q == src.alias)
                                            : (!src.objectName.isEmpty()
                                               && (q == src.objectName || (qualifier.size() == 1 && q == src.bareName)));
            if (match) return int(k);
            continue;
        }
        for (const ColumnInfo& c : src.columns)
            if (c.name == col) found = found < 0 ? int(k) : -2;
    }
    return found >= 0 ? found : -1;
}

}  // namespace

QString TranslatorImpl::sourceSql(const Source& src) const
{
    if (src.isDual) return QLatin1String("(SELECT 'X' AS \"DUMMY\") AS ") + quoteIdentifier(src.alias);
    if (!src.subquerySql.isEmpty())
        return QLatin1Char('(') + src.subquerySql + QLatin1String(") AS ") + quoteIdentifier(src.alias);
    if (src.alias == src.objectName && !server_) return quoteIdentifier(src.objectName);
    return relationSql(src.objectName, src.temporary) + QLatin1String(" AS ") + quoteIdentifier(src.alias);
}

// Returns the text that follows FROM and hands back in whereRest the conditions that still belong
// in WHERE. Entry k of scope.sources must describe entry k of s.from, since both are read with the
// same index.
QString TranslatorImpl::fromClause(const Select& s, Scope& scope, std::vector<const Expr*>& whereRest)
{
    std::vector<const Expr*> conjuncts;
    if (s.where) splitConjuncts(s.where.get(), conjuncts);
    const size_t n = scope.sources.size();
    // DUAL alone needs no FROM text, so the result is empty and every condition stays in WHERE.
    if (n == 1 && scope.sources[0].isDual) {
        whereRest = conjuncts;
        return QString();
    }

    bool anyOuter = false;
    for (const Expr* c : conjuncts) anyOuter = anyOuter || containsOuterMark(*c);
    for (const SelectItem& item : s.items)
        if (item.expr && containsOuterMark(*item.expr))
            fail(item.expr->pos, "ORA-30563", QStringLiteral("outer join operator (+) is not allowed here"));

    // Without a mark in WHERE the list is written as it was parsed, explicit joins included. A
    // mark inside an ON condition is still refused here.
    if (!anyOuter) {
        whereRest = conjuncts;
        QString sql;
        for (size_t k = 0; k < n; ++k) {
            const TableRef& ref = s.from[k];
            if (ref.on && containsOuterMark(*ref.on))
                fail(ref.on->pos, "ORA-25156", QStringLiteral("old style outer join (+) cannot be used with ANSI joins"));
            switch (ref.join) {
            case JoinKind::Comma: sql += k == 0 ? QString() : QStringLiteral(", "); break;
            case JoinKind::Inner: sql += QLatin1String(" JOIN "); break;
            case JoinKind::Left: sql += QLatin1String(" LEFT JOIN "); break;
            case JoinKind::Right: sql += QLatin1String(" RIGHT JOIN "); break;
            case JoinKind::Full: sql += QLatin1String(" FULL JOIN "); break;
            case JoinKind::Cross: sql += QLatin1String(" CROSS JOIN "); break;
            }
            sql += sourceSql(scope.sources[k]);
            if (ref.on) sql += QLatin1String(" ON ") + expr(*ref.on, scope).sql;
            if (!ref.usingColumns.isEmpty()) {
                QStringList cols;
                for (const QString& c : ref.usingColumns) cols << quoteIdentifier(c);
                sql += QLatin1String(" USING (") + cols.join(QLatin1String(", ")) + QLatin1Char(')');
            }
        }
        return sql;
    }

    for (const TableRef& ref : s.from)
        if (ref.join != JoinKind::Comma)
            fail(ref.pos, "ORA-25156", QStringLiteral("old style outer join (+) cannot be used with ANSI joins"));

    // These three run parallel to the sources: the ON conditions of each marked table, the tables
    // those conditions depend on, and whether the table is optional at all.
    std::vector<std::vector<const Expr*>> on(n);
    std::vector<QSet<int>> parents(n);
    std::vector<bool> optional(n, false);
    for (const Expr* c : conjuncts) {
        if (!containsOuterMark(*c)) {
            whereRest.push_back(c);
            continue;
        }
        checkPlacement(*c);
        std::vector<const Expr*> names;
        collectNames(*c, names);
        int marked = -1;
        QSet<int> others;
        for (const Expr* nm : names) {
            const int k = sourceIndex(*nm, scope);
            if (nm->outerJoin) {
                if (k < 0)
                    fail(nm->pos, "ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(nm->parts.join(QLatin1Char('.'))));
                if (marked >= 0 && marked != k)
                    fail(c->pos, "ORA-01468", QStringLiteral("a predicate may reference only one outer-joined table"));
                marked = k;
            } else if (k >= 0) {
                // An unmarked name that resolves to no source of this scope adds no parent. A
                // constant condition such as b.kind(+) = 'X' has no parents either, yet still goes
                // into the ON clause of b.
                others.insert(k);
            }
        }
        // The marked table also appears unmarked in the same condition, as in b.x(+) = b.y, so it
        // would have to be joined to itself.
        if (others.contains(marked))
            fail(c->pos, "ORA-01416", QStringLiteral("two tables cannot be outer-joined to each other"));
        optional[size_t(marked)] = true;
        on[size_t(marked)].push_back(c);
        parents[size_t(marked)].unite(others);
    }
    for (size_t k = 0; k < n; ++k)
        if (parents[k].size() > 1)
            fail(s.from[k].pos, "ORA-01417", QStringLiteral("a table may be outer joined to at most one other table"));

    QString sql;
    std::vector<bool> placed(n, false);
    // The tables without a mark come first, because a LEFT JOIN can only refer to tables already
    // to its left.
    for (size_t k = 0; k < n; ++k) {
        if (optional[k]) continue;
        // On the server a comma binds looser than the LEFT JOINs that follow, whose ON may name
        // any table before them: the tables are joined in order instead.
        if (!sql.isEmpty()) sql += server_ ? QLatin1String(" CROSS JOIN ") : QLatin1String(", ");
        sql += sourceSql(scope.sources[k]);
        placed[k] = true;
    }
    // Every table is marked, so nothing is left to start the joins from.
    if (sql.isEmpty())
        fail(s.pos, "ORA-01416", QStringLiteral("two tables cannot be outer-joined to each other"));
    // Passes repeat until one places nothing. For FROM c, b, a WHERE a.id = b.id(+) AND b.k =
    // c.k(+), a is placed above, the first pass skips c because b is missing and adds b, and the
    // second adds c.
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t k = 0; k < n; ++k) {
            if (placed[k]) continue;
            // The ORA-01417 check leaves at most one parent per table, so looking at the first
            // element is enough.
            const bool ready = parents[k].isEmpty() || placed[size_t(*parents[k].begin())];
            if (!ready) continue;
            QStringList conds;
            // checkPlacement has refused a marked OR, so no condition here has an OR at its top
            // and joining them with AND keeps their grouping.
            for (const Expr* c : on[k]) conds << expr(*c, scope).sql;
            sql += QLatin1String(" LEFT JOIN ") + sourceSql(scope.sources[k]) + QLatin1String(" ON ")
                   + conds.join(QLatin1String(" AND "));
            placed[k] = true;
            progress = true;
        }
    }
    // What is still unplaced waits on a table that is itself waiting, as when two tables are
    // marked against each other beside a third, ordinary one.
    for (size_t k = 0; k < n; ++k)
        if (!placed[k])
            fail(s.from[k].pos, "ORA-01416", QStringLiteral("two tables cannot be outer-joined to each other"));
    return sql;
}

}  // namespace erp::erpdb::sql
