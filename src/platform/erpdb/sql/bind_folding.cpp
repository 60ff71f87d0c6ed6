// Finding the fold points of a query and the statement that decides them for a set of binds.

#include "bind_folding.h"

#include "translator_impl.h"

namespace erp::erpdb::sql {
namespace {

// Built-in functions with no state and no side effect: their value is fixed by their arguments.
bool isPureFunction(const QString& name)
{
    static const char* const kPure[] = {
        "NVL", "NVL2", "DECODE", "COALESCE", "NULLIF", "UPPER", "LOWER", "INITCAP", "TRIM", "LTRIM",
        "RTRIM", "SUBSTR", "LENGTH", "INSTR", "REPLACE", "LPAD", "RPAD", "CHR", "ABS", "SIGN",
        "ROUND", "TRUNC", "MOD", "CEIL", "FLOOR", "POWER", "TO_NUMBER", "TO_CHAR", "TO_DATE",
        "GREATEST", "LEAST", "ADD_MONTHS", "LAST_DAY", "MONTHS_BETWEEN",
    };
    // The match is exact and case-sensitive, so a name that is not listed, or not in upper case,
    // makes the call count as not fixed and it is left unfolded.
    for (const char* p : kPure)
        if (name == QLatin1String(p)) return true;
    return false;
}

bool isCallOf(const Expr& e, const char* name)
{
    // A single part means an unqualified name: a DECODE reached through a package or schema prefix
    // is a different routine and must not match.
    return e.kind == ExprKind::Call && e.parts.size() == 1 && e.parts[0] == QLatin1String(name) && !e.analytic
           && !e.withinGroup && !e.distinct;
}

bool isPredicate(const Expr& e)
{
    // Looks only at the outermost operator. Arithmetic and concatenation give a value, not a truth
    // value, so they are no predicate even over binds alone.
    switch (e.kind) {
    case ExprKind::IsNull:
    case ExprKind::Between:
    case ExprKind::InList: return true;
    case ExprKind::Unary: return e.text == QLatin1String("NOT");
    case ExprKind::Binary: {
        static const char* const kOps[] = {"=", "<>", "<", ">", "<=", ">=", "LIKE", "AND", "OR"};
        for (const char* op : kOps)
            if (e.text == QLatin1String(op)) return true;
        return false;
    }
    default: return false;
    }
}

// The arguments of args[from, to) all settled by binds and literals.
bool allSettled(const Expr& e, size_t from, size_t to, size_t step = 1)
{
    for (size_t k = from; k < to; k += step)
        if (!dependsOnBindsOnly(*e.args[k])) return false;
    return true;
}

// Walks a query and records points before descending, which gives the outermost-first order that
// translateDecisions turns into column order. The points hold raw pointers into the query, so the
// tree must outlive them.
class PointFinder {
public:
    std::vector<FoldPoint> points;

    void query(const Query& q)
    {
        for (const Select& s : q.selects) select(s);
        for (const OrderItem& o : q.orderBy) expr(*o.expr);
    }

private:
    void select(const Select& s)
    {
        for (const SelectItem& item : s.items)
            if (item.expr) expr(*item.expr);
        for (const TableRef& ref : s.from) {
            if (ref.subquery) query(*ref.subquery);
            if (ref.on) expr(*ref.on);
        }
        if (s.where) expr(*s.where);
        for (const auto& g : s.groupBy) expr(*g);
        if (s.having) expr(*s.having);
    }

    void expr(const Expr& e)
    {
        // Tested first so that the largest settled predicate wins: ":A = 1 AND :B = 2" is one
        // point, not three. In "V.X = 1 AND :B = 2" the AND is not settled, so the walk goes on
        // and records ":B = 2" alone.
        if (isPredicate(e) && dependsOnBindsOnly(e)) {
            points.push_back({&e, FoldKind::Predicate});
            return;
        }
        const size_t n = e.args.size();
        // Arguments are subject, then search and result in pairs, then an optional default. In
        // DECODE(:E, 0, V.C, :E) n is 4, so positions 0 and 1 decide, 2 is a result and 3, present
        // because n is even, is the default.
        if (isCallOf(e, "DECODE") && n >= 3) {
            // The subject and the search values decide; the results stay expressions.
            std::vector<size_t> deciding{0};
            for (size_t k = 1; k + 1 < n; k += 2) deciding.push_back(k);
            bool settled = true;
            for (size_t k : deciding) settled = settled && dependsOnBindsOnly(*e.args[k]);
            if (settled) {
                points.push_back({&e, FoldKind::Decode});
                // The results are walked because each may hold fold points of its own; the
                // deciding parts are not, since this point already covers them.
                for (size_t k = 2; k < n; k += 2) expr(*e.args[k]);
                if (n % 2 == 0) expr(*e.args[n - 1]);
                return;
            }
        }
        if (e.kind == ExprKind::Case) {
            // args holds the operand if any, then WHEN and THEN in pairs, then ELSE if any. For
            // "CASE :A WHEN 1 THEN x ELSE y END" end is 3 and firstWhen is 1, so only position 1
            // is tested as a WHEN.
            const size_t end = e.hasElse ? n - 1 : n;
            const size_t firstWhen = e.hasOperand ? 1 : 0;
            bool settled = !e.hasOperand || dependsOnBindsOnly(*e.args[0]);
            for (size_t k = firstWhen; k < end; k += 2) settled = settled && dependsOnBindsOnly(*e.args[k]);
            if (settled) {
                points.push_back({&e, FoldKind::Case});
                for (size_t k = firstWhen + 1; k < end; k += 2) expr(*e.args[k]);
                if (e.hasElse) expr(*e.args.back());
                return;
            }
        }
        // Only the first argument decides which branch is taken, so the others may name columns;
        // they are walked for points of their own.
        if (((isCallOf(e, "NVL") && n == 2) || (isCallOf(e, "NVL2") && n == 3)) && allSettled(e, 0, 1)) {
            points.push_back({&e, FoldKind::Nvl});
            for (size_t k = 1; k < n; ++k) expr(*e.args[k]);
            return;
        }
        // Reached when the expression as a whole is no point. An unsettled CASE also ends up here,
        // so a single WHEN made of binds can still become a Predicate point.
        for (const auto& a : e.args)
            if (a) expr(*a);
        for (const auto& a : e.partitionBy)
            if (a) expr(*a);
        for (const OrderItem& o : e.orderBy) expr(*o.expr);
        if (e.query) query(*e.query);
    }
};

}  // namespace

bool dependsOnBindsOnly(const Expr& e)
{
    // Kinds that break out of the switch are settled only if their operands are, which the loop at
    // the end checks by recursion.
    switch (e.kind) {
    case ExprKind::Number:
    case ExprKind::String:
    case ExprKind::Null:
    case ExprKind::DateLiteral:
    case ExprKind::Bind: return true;
    case ExprKind::Unary:
    case ExprKind::Binary:
    case ExprKind::IsNull:
    case ExprKind::Between:
    case ExprKind::InList:
    case ExprKind::Case:
    case ExprKind::Tuple:
    case ExprKind::Cast: break;
    case ExprKind::Call:
        if (e.parts.size() != 1 || !isPureFunction(e.parts[0]) || e.analytic || e.withinGroup || e.distinct)
            return false;
        break;
    case ExprKind::Name:
    case ExprKind::Star:
    case ExprKind::InQuery:
    case ExprKind::Exists:
    case ExprKind::ScalarQuery: return false;
    }
    // A sub-query reads rows, so its presence rules out a fixed value whatever the kind.
    if (e.query) return false;
    // An empty argument slot counts as not settled.
    for (const auto& a : e.args)
        if (!a || !dependsOnBindsOnly(*a)) return false;
    return true;
}

std::vector<FoldPoint> findFoldPoints(const Query& query)
{
    PointFinder finder;
    finder.query(query);
    // The move is explicit because a member of a local object would otherwise be copied on return.
    return std::move(finder.points);
}

// Gives an SQL expression whose value is the integer code of the decision. It reads the arguments
// at fixed positions without checking them, so kind must be the one PointFinder recorded for e.
QString TranslatorImpl::decision(const Expr& e, FoldKind kind, Scope& scope)
{
    switch (kind) {
    case FoldKind::Predicate: {
        // When the predicate is NULL, NOT of it is NULL too, so neither WHEN is taken and ELSE
        // reports kUnknown.
        const QString p = plain(e, scope).sql;
        return QStringLiteral("CASE WHEN %1 THEN %2 WHEN NOT %1 THEN %3 ELSE %4 END")
            .arg(p)
            .arg(kTrue)
            .arg(kFalse)
            .arg(kUnknown);
    }
    case FoldKind::Decode: {
        const DecodeParts d = decodeParts(e, scope, false);
        QString sql = QStringLiteral("CASE");
        // IS rather than = because DECODE treats two nulls as equal. The codes count search values
        // from 0, which keeps them apart from kOtherwise, -1.
        for (int k = 0; k < d.searches.size(); ++k)
            sql += QLatin1String(" WHEN ") + d.subject + QLatin1String(" IS ") + d.searches[k]
                   + QLatin1String(" THEN ") + QString::number(k);
        return sql + QLatin1String(" ELSE ") + QString::number(kOtherwise) + QLatin1String(" END");
    }
    case FoldKind::Case: {
        QString sql = QStringLiteral("CASE");
        size_t k = 0;
        // The operand, when present, is consumed first so that k then stands on the first WHEN.
        // The THEN parts are left out: they may name columns, which this SELECT without FROM does
        // not have.
        if (e.hasOperand) sql += QLatin1Char(' ') + expr(*e.args[k++], scope).sql;
        const size_t end = e.hasElse ? e.args.size() - 1 : e.args.size();
        for (int branch = 0; k < end; k += 2, ++branch)
            sql += QLatin1String(" WHEN ") + expr(*e.args[k], scope).sql + QLatin1String(" THEN ") + QString::number(branch);
        // This covers both a written ELSE and a CASE without one.
        return sql + QLatin1String(" ELSE ") + QString::number(kOtherwise) + QLatin1String(" END");
    }
    case FoldKind::Nvl:
        // IS NULL is never unknown, so two codes are enough.
        return QStringLiteral("CASE WHEN %1 IS NULL THEN %2 ELSE %3 END")
            .arg(expr(*e.args[0], scope).sql)
            .arg(kTrue)
            .arg(kFalse);
    }
    return QString();
}

Translation translateDecisions(const std::vector<FoldPoint>& points, Environment& env)
{
    // One translator serves all points, so their parameters gather in a single list, read once the
    // loop is done. The scope stays empty because the deciding parts name no column.
    TranslatorImpl t(env, nullptr);
    Scope scope;
    QStringList items;
    Translation out;
    for (const FoldPoint& p : points) {
        // Item and column type are added together, so result column i is the decision of
        // points[i]. At least one point is needed, or the SELECT would have no columns.
        items << t.decision(*p.expr, p.kind, scope);
        out.columns.push_back(numberType());
    }
    out.kind = Translation::Kind::Query;
    out.sql = (QLatin1String("SELECT ") + items.join(QLatin1String(", "))).toUtf8();
    out.params = t.params;
    return out;
}

}  // namespace erp::erpdb::sql
