// The translator's side of planning with the bound values (bind_folding.h): settled predicates
// as constants, AND / OR / WHERE simplified around them, and settled branches in place of the
// DECODE, CASE or NVL that chose them.

#include "translator_impl.h"

namespace erp::erpdb::sql {

Emitted truthConstant(Truth truth)
{
    Emitted out;
    out.type = numberType();
    out.truth = truth;
    out.sql = truth == Truth::True ? QStringLiteral("1") : truth == Truth::False ? QStringLiteral("0") : QStringLiteral("NULL");
    return out;
}

Emitted TranslatorImpl::logic(const QString& op, Emitted a, Emitted b)
{
    if (a.truth != Truth::Open || b.truth != Truth::Open) {
        const bool isAnd = op == QLatin1String("AND");
        const Truth absorbing = isAnd ? Truth::False : Truth::True;
        const Truth neutral = isAnd ? Truth::True : Truth::False;
        if (a.truth == absorbing || b.truth == absorbing) return truthConstant(absorbing);
        if (a.truth == neutral) return b;
        if (b.truth == neutral) return a;
        if (a.truth == Truth::Unknown && b.truth == Truth::Unknown) return truthConstant(Truth::Unknown);
        // An unknown beside an open operand stays in the SQL: its outcome depends on the row.
    }
    return Emitted{QLatin1Char('(') + a.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + b.sql + QLatin1Char(')'),
                   numberType()};
}

Emitted TranslatorImpl::condition(const Expr& e, Scope& scope)
{
    // A row passes a filter only when it is true, so below AND and OR (not below NOT) unknown
    // may be read as false: the outcome stays true exactly where it was true.
    if (facts_ && e.kind == ExprKind::Binary && (e.text == QLatin1String("AND") || e.text == QLatin1String("OR"))
        && !facts_->contains(&e)) {
        Emitted a = condition(*e.args[0], scope);
        Emitted b = condition(*e.args[1], scope);
        return logic(e.text, std::move(a), std::move(b));
    }
    Emitted x = expr(e, scope);
    if (x.truth == Truth::Unknown) return truthConstant(Truth::False);
    return x;
}

Emitted TranslatorImpl::pick(const Expr* branch, Emitted value, const ColumnInfo& type)
{
    Emitted out;
    out.type = type;
    out.chosen = true;
    if (!branch) {
        out.sql = QStringLiteral("NULL");
        return out;
    }
    // The CASE this replaces has no type affinity in SQLite; a column or a CAST has one and
    // would change how a comparison converts its other side. Binds and literals have none; any
    // other branch loses its affinity under a unary +, which changes no value.
    const bool noAffinity = branch->kind == ExprKind::Bind || branch->kind == ExprKind::Number
                            || branch->kind == ExprKind::String || branch->kind == ExprKind::Null
                            || branch->kind == ExprKind::DateLiteral;
    out.sql = noAffinity ? value.sql : QLatin1String("+(") + value.sql + QLatin1Char(')');
    if (!value.column.isEmpty() && value.sql == value.column) out.column = value.column;
    return out;
}

}  // namespace erp::erpdb::sql
