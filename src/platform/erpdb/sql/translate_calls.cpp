// Function calls: Oracle's built-in functions mapped to SQLite's or to the engine's own
// (erpdb_*, see sql_functions.h), aggregates and analytic functions, and the ERP's routines.

#include "translator_impl.h"

#include "platform/erpdb/routines.h"

#include <algorithm>
#include <cstring>

namespace erp::erpdb::sql {
namespace {

// Oracle functions with a direct engine counterpart: name, argument counts, engine function,
// result type (Unknown: the first argument's type) and what each argument is converted to on the
// server, whose functions are typed (T text, N number, D date, '*' as it is; the last letter
// stands for the rest).
struct Simple {
    // The Oracle name is matched in upper case and without a schema. The limits are inclusive, and
    // kinds must hold at least one letter, since its last one is repeated.
    const char* oracle;
    int min;
    int max;
    const char* engine;
    DbType result;
    const char* kinds;
};

// Reading a row: INSTR takes 2 to 4 arguments, of which the first two become text and the rest
// numbers on the server, and it returns a number.
const Simple kSimple[] = {
    {"REPLACE", 2, 3, "erpdb_replace", DbType::Text, "TTT"},
    {"SUBSTR", 2, 3, "erpdb_substr", DbType::Text, "TNN"},
    // TRIM(c FROM s) reaches here as TRIM(s, c): the parser accepts no second argument.
    {"TRIM", 1, 2, "erpdb_trim", DbType::Text, "TT"},
    {"LTRIM", 1, 2, "erpdb_ltrim", DbType::Text, "TT"},
    {"RTRIM", 1, 2, "erpdb_rtrim", DbType::Text, "TT"},
    {"UPPER", 1, 1, "erpdb_upper", DbType::Text, "T"},
    {"LOWER", 1, 1, "erpdb_lower", DbType::Text, "T"},
    {"INITCAP", 1, 1, "erpdb_initcap", DbType::Text, "T"},
    {"CHR", 1, 1, "erpdb_chr", DbType::Text, "N"},
    {"LPAD", 2, 3, "erpdb_lpad", DbType::Text, "TNT"},
    {"RPAD", 2, 3, "erpdb_rpad", DbType::Text, "TNT"},
    {"INSTR", 2, 4, "erpdb_instr", DbType::Number, "TTNN"},
    {"LENGTH", 1, 1, "erpdb_length", DbType::Number, "T"},
    {"TO_NUMBER", 1, 3, "erpdb_to_number", DbType::Number, "TTT"},
    {"TO_DATE", 1, 2, "erpdb_to_date", DbType::Date, "TT"},
    {"ROUND", 1, 2, "erpdb_round", DbType::Number, "NN"},
    {"MOD", 2, 2, "erpdb_mod", DbType::Number, "NN"},
    {"ABS", 1, 1, "abs", DbType::Number, "N"},
    {"SIGN", 1, 1, "sign", DbType::Number, "N"},
    {"CEIL", 1, 1, "erpdb_ceil", DbType::Number, "N"},
    {"FLOOR", 1, 1, "erpdb_floor", DbType::Number, "N"},
    {"POWER", 2, 2, "erpdb_power", DbType::Number, "NN"},
    {"ADD_MONTHS", 2, 2, "erpdb_add_months", DbType::Date, "DN"},
    {"LAST_DAY", 1, 1, "erpdb_last_day", DbType::Date, "D"},
    {"MONTHS_BETWEEN", 2, 2, "erpdb_months_between", DbType::Number, "DD"},
    {"NULLIF", 2, 2, "NULLIF", DbType::Unknown, "*"},
    {"COALESCE", 1, 64, "COALESCE", DbType::Unknown, "*"},
    {"GREATEST", 1, 64, "erpdb_greatest", DbType::Unknown, "*"},
    {"LEAST", 1, 64, "erpdb_least", DbType::Unknown, "*"},
};

}  // namespace

// Returns the call unchanged as soon as one argument may vary by row. Otherwise, if at least one
// argument is constant for the statement, the call is wrapped so that it is evaluated once.
Emitted TranslatorImpl::onceIfConstant(const EmittedList& args, Emitted call) const
{
    // A call over SYSDATE or USER and literals only (TRUNC(SYSDATE), ADD_MONTHS(SYSDATE, -1)) is
    // the same for every row.
    bool asks = false;
    // Constants are recognised by their flags or by the form of their SQL: NULL, a ::numeric
    // suffix or a leading digit.
    for (const Emitted& a : args) {
        if (a.statementConstant) asks = true;
        else if (!a.literal && a.sql != QLatin1String("NULL") && !a.sql.endsWith(QLatin1String("::numeric"))
                 && !a.sql.front().isDigit())
            return call;
    }
    // With nothing but literals there is no statement constant among the arguments, and the call
    // stays as it is.
    if (!asks) return call;
    call.statementConstant = true;
    return oncePerStatement(call);
}

QString TranslatorImpl::typedArguments(const EmittedList& args, const char* kinds)
{
    QStringList out;
    const size_t n = std::strlen(kinds);
    for (size_t k = 0; k < args.size(); ++k) {
        // Arguments beyond the last letter use that letter: with "TNN" the third and any later one
        // is a number, and with "*" all pass unchanged.
        const char kind = kinds[std::min(k, n - 1)];
        const Emitted& x = args[k];
        switch (kind) {
        case 'T': out << asText(x); break;
        case 'N': out << asNumber(x); break;
        case 'D':
            // A date passes as it is; any other value is made text first and then parsed as a
            // date.
            out << (x.type.type == DbType::Date ? x.sql : QLatin1String("erpdb_to_date(") + asText(x) + QLatin1Char(')'));
            break;
        default: out << x.sql; break;
        }
    }
    return out.join(QLatin1String(", "));
}

// The arguments are laid out as subject, search 1, result 1, search 2, result 2 and so on, with an
// optional default last. Without withResults only the subject and the searches are translated, and
// results, default and type stay unset.
TranslatorImpl::DecodeParts TranslatorImpl::decodeParts(const Expr& e, Scope& scope, bool withResults)
{
    // DECODE compares with null matching null, after converting the expression and each search
    // value to the first search value's type, as Oracle does.
    if (e.args.size() < 3)
        fail(e.pos, "ORA-00938", QStringLiteral("not enough arguments for function"));
    DecodeParts d;
    Emitted subject = expr(*e.args[0], scope);
    // Translated ahead of the loop because its type decides how the subject is converted; the loop
    // then reuses it for k = 1 instead of translating it again.
    Emitted firstSearch = expr(*e.args[1], scope);
    const DbType target = firstSearch.type.type;
    // With a numeric first search value, a text subject becomes a number; with a textual one, a
    // number becomes text. Other combinations, dates among them, are compared as they are.
    auto convert = [&](const Emitted& x) {
        if (target == DbType::Number && x.type.type != DbType::Number) return asNumber(x);
        if (isTextual(target) && x.type.type == DbType::Number) return asText(x);
        return x.sql;
    };
    d.subject = convert(subject);
    size_t k = 1;
    // Takes whole pairs only. With 4 arguments k = 1 is a pair and the loop stops at k = 3, which
    // is the default; with 5 it stops at k = 5 and there is none.
    for (; k + 1 < e.args.size(); k += 2) {
        Emitted search = k == 1 ? firstSearch : expr(*e.args[k], scope);
        d.searches << convert(search);
        if (!withResults) continue;
        Emitted result = expr(*e.args[k + 1], scope);
        // The first result whose type is known gives the type of the whole DECODE; the default is
        // asked only if none has one.
        if (d.type.type == DbType::Unknown) d.type = result.type;
        d.results.push_back(std::move(result));
    }
    if (withResults && k < e.args.size()) {
        d.otherwise = expr(*e.args[k], scope);
        if (d.type.type == DbType::Unknown) d.type = d.otherwise->type;
    }
    // The type may come from a column, whose name must not become the name of the result.
    d.type.name.clear();
    return d;
}

Emitted TranslatorImpl::decode(const Expr& e, Scope& scope)
{
    const DecodeParts d = decodeParts(e, scope, true);
    // When the outcome is already decided, only the chosen branch is emitted instead of a CASE.
    // Result n is argument 2 + 2n, so n = 1 is args[4]; an index outside the results means the
    // default, which is the last argument.
    if (const auto chosen = decided(e)) {
        if (*chosen >= 0 && size_t(*chosen) < d.results.size())
            return pick(e.args[2 + 2 * size_t(*chosen)].get(), d.results[size_t(*chosen)], d.type);
        if (d.otherwise) return pick(e.args.back().get(), *d.otherwise, d.type);
        // Nothing matched and there is no default, so an empty expression stands for the result,
        // though still with the DECODE's type.
        return pick(nullptr, Emitted{}, d.type);
    }
    QString sql = QStringLiteral("CASE");
    // DECODE matches null with null: SQLite's IS, the server's IS NOT DISTINCT FROM.
    const QLatin1String same = server() ? QLatin1String(" IS NOT DISTINCT FROM ") : QLatin1String(" IS ");
    for (int k = 0; k < d.searches.size(); ++k)
        sql += QLatin1String(" WHEN ") + d.subject + same + d.searches[k] + QLatin1String(" THEN ")
               + d.results[size_t(k)].sql;
    // Without a default the CASE has no ELSE and yields NULL, as DECODE does.
    if (d.otherwise) sql += QLatin1String(" ELSE ") + d.otherwise->sql;
    return Emitted{sql + QLatin1String(" END"), d.type};
}

// Looks a name up in a fixed order: aggregates and ranking functions, then functions with their
// own rules, then the kSimple table, and last the registered routines. A built-in therefore wins
// over a routine of the same name, while a name with a dot goes straight to the registry.
Emitted TranslatorImpl::call(const Expr& e, Scope& scope)
{
    const QString name = e.parts.size() == 1 ? e.parts.front() : e.parts.join(QLatin1Char('.'));
    const int argc = int(e.args.size());
    auto needArgs = [&](int min, int max) {
        if (argc < min) fail(e.pos, "ORA-00938", QStringLiteral("not enough arguments for function %1").arg(name));
        if (argc > max) fail(e.pos, "ORA-00939", QStringLiteral("too many arguments for function %1").arg(name));
    };
    // Translates the arguments from left to right. out[k] belongs to e.args[k], and the returned
    // list joins their SQL without any conversion; branches that convert build their own text from
    // out.
    auto args = [&](EmittedList& out) {
        QString list;
        out.reserve(e.args.size());
        for (const auto& a : e.args) {
            out.push_back(expr(*a, scope));
            if (out.size() > 1) list += QLatin1String(", ");
            list += out.back().sql;
        }
        return list;
    };

    if (e.parts.size() == 1) {
        if (isAggregateName(name) || name == QLatin1String("ROW_NUMBER") || name == QLatin1String("RANK")
            || name == QLatin1String("DENSE_RANK")) {
            EmittedList a;
            QString inner;
            if (name == QLatin1String("LISTAGG")) {
                needArgs(1, 2);
                if (!e.withinGroup)
                    fail(e.pos, "ORA-02000", QStringLiteral("missing WITHIN keyword"));
                if (e.analytic) fail(e.pos, "ORA-00900", QStringLiteral("LISTAGG ... OVER is not supported"));
                args(a);
                // A missing separator is passed as NULL, so the sort keys always begin at the
                // third place.
                QStringList parts{asText(a[0]), argc > 1 ? asText(a[1]) : QStringLiteral("NULL")};
                for (const OrderItem& o : e.orderBy) {
                    Emitted key = expr(*o.expr, scope);
                    // Without NULLS FIRST or LAST, Oracle puts nulls last when ascending and first
                    // when descending. The number after each key holds 1 for descending plus 2 for
                    // nulls first: plain ASC gives 0, plain DESC 3 and ASC NULLS FIRST 2.
                    const bool nullsFirst = o.nulls == 0 ? o.descending : o.nulls == 1;
                    parts << key.sql << QString::number((o.descending ? 1 : 0) | (nullsFirst ? 2 : 0));
                }
                aggregateSeen_ = true;
                // The server sorts inside string_agg itself, so the keys are written as an ORDER
                // BY clause and the key and number pairs in parts go unused.
                if (server()) {
                    QStringList order;
                    for (const OrderItem& o : e.orderBy) {
                        const bool nullsFirst = o.nulls == 0 ? o.descending : o.nulls == 1;
                        order << expr(*o.expr, scope).sql + (o.descending ? QLatin1String(" DESC") : QLatin1String(" ASC"))
                                     + (nullsFirst ? QLatin1String(" NULLS FIRST") : QLatin1String(" NULLS LAST"));
                    }
                    // Oracle's empty text is NULL: an aggregate of nothing but NULLs is NULL.
                    return Emitted{QLatin1String("NULLIF(string_agg(") + parts[0] + QLatin1String(", COALESCE(") + parts[1]
                                       + QLatin1String(", '')") + (order.isEmpty() ? QString() : QLatin1String(" ORDER BY ") + order.join(QLatin1String(", ")))
                                       + QLatin1String("), '')"),
                                   textType(4000)};
                }
                // The arguments are the text, the separator and then one pair of key and number
                // for each sort item.
                return Emitted{QLatin1String("erpdb_listagg(") + parts.join(QLatin1String(", ")) + QLatin1Char(')'),
                               textType(4000)};
            }
            if (e.withinGroup) fail(e.pos, "ORA-00900", QStringLiteral("WITHIN GROUP is only supported for LISTAGG"));
            if (name == QLatin1String("COUNT")) needArgs(1, 1);
            else if (name == QLatin1String("ROW_NUMBER") || name == QLatin1String("RANK") || name == QLatin1String("DENSE_RANK")) needArgs(0, 0);
            else needArgs(1, 1);
            inner = args(a);
            // Text is converted explicitly before it is summed or averaged. Only the argument is
            // replaced, so DISTINCT then applies to the converted numbers.
            if ((name == QLatin1String("SUM") || name == QLatin1String("AVG")) && isTextual(a[0].type.type))
                inner = asNumber(a[0]);
            QString sql = name + QLatin1Char('(') + (e.distinct ? QLatin1String("DISTINCT ") : QString()) + inner + QLatin1Char(')');
            // With OVER the function works on a window and groups no rows, so aggregateSeen_ is
            // not set here.
            if (e.analytic) {
                QStringList over;
                if (!e.partitionBy.empty()) {
                    QStringList p;
                    for (const auto& x : e.partitionBy) p << expr(*x, scope).sql;
                    over << QLatin1String("PARTITION BY ") + p.join(QLatin1String(", "));
                }
                if (!e.orderBy.empty()) over << QLatin1String("ORDER BY ") + orderItems(e.orderBy, scope, false, nullptr);
                sql += QLatin1String(" OVER (") + over.join(QLatin1Char(' ')) + QLatin1Char(')');
            } else if (isAggregateName(name)) {
                aggregateSeen_ = true;
            } else {
                // ROW_NUMBER, RANK and DENSE_RANK have no meaning without a window and are
                // refused.
                fail(e.pos, "ORA-30484", QStringLiteral("missing window clause (OVER) for this function"));
            }
            ColumnInfo type = numberType();
            // MIN and MAX return a value of their argument's type, the others a number. This
            // matters to an enclosing call: TO_CHAR(MAX(d)) over a date has to choose the date
            // form.
            if ((name == QLatin1String("MIN") || name == QLatin1String("MAX")) && !a.empty()) {
                type = a[0].type;
                type.name.clear();
            }
            return Emitted{sql, type};
        }
        // No function handled below can take OVER, so this one test serves them all.
        if (e.analytic) fail(e.pos, "ORA-00904", QStringLiteral("%1: not an analytic function").arg(name));
        if (name == QLatin1String("DECODE")) return decode(e, scope);
        if (name == QLatin1String("NVL")) {
            needArgs(2, 2);
            EmittedList a;
            args(a);
            ColumnInfo type = a[0].type.type != DbType::Unknown ? a[0].type : a[1].type;
            QString second = a[1].sql;
            // The replacement is brought to the first argument's type, so that NVL(n, '0') gives a
            // number in every row and not text in some.
            if (a[0].type.type == DbType::Number && isTextual(a[1].type.type)) second = asNumber(a[1]);
            if (isTextual(a[0].type.type) && a[1].type.type == DbType::Number) second = asText(a[1]);
            type.name.clear();
            // kTrue means that the first argument is known to be null, so the replacement is
            // picked, in its converted form; any other decided value picks the first argument.
            if (const auto d = decided(e)) {
                Emitted alternative = a[1];
                alternative.sql = second;
                return *d == kTrue ? pick(e.args[1].get(), alternative, type) : pick(e.args[0].get(), a[0], type);
            }
            return Emitted{(server() ? QLatin1String("COALESCE(") : QLatin1String("IFNULL(")) + a[0].sql + QLatin1String(", ") + second + QLatin1Char(')'), type};
        }
        if (name == QLatin1String("NVL2")) {
            needArgs(3, 3);
            EmittedList a;
            args(a);
            ColumnInfo type = a[1].type.type != DbType::Unknown ? a[1].type : a[2].type;
            type.name.clear();
            // As for NVL, kTrue stands for a null first argument, which here selects the third
            // argument.
            if (const auto d = decided(e))
                return *d == kTrue ? pick(e.args[2].get(), a[2], type) : pick(e.args[1].get(), a[1], type);
            return Emitted{QLatin1String("CASE WHEN ") + a[0].sql + QLatin1String(" IS NOT NULL THEN ") + a[1].sql
                               + QLatin1String(" ELSE ") + a[2].sql + QLatin1String(" END"),
                           type};
        }
        if (name == QLatin1String("TO_CHAR")) {
            needArgs(1, 3);
            EmittedList a;
            args(a);
            const DbType t = a[0].type.type;
            if (t == DbType::Date) {
                // A date takes at most a format, although the general check above allows three
                // arguments.
                if (argc > 2) fail(e.pos, "ORA-00939", QStringLiteral("too many arguments for function TO_CHAR"));
                return Emitted{QLatin1String("erpdb_to_char_date(") + a[0].sql + (argc > 1 ? QLatin1String(", ") + a[1].sql : QString()) + QLatin1Char(')'),
                               textType(80)};
            }
            // Text without a format is already the answer and keeps its own type and length.
            if (isTextual(t) && argc == 1) return Emitted{a[0].sql, a[0].type};
            QStringList parts;
            // All other values are formatted as numbers, text with a format included. Only the
            // first argument is converted; the format and what follows it pass unchanged.
            for (size_t k = 0; k < a.size(); ++k) parts << (k == 0 ? asNumber(a[0]) : a[k].sql);
            return Emitted{QLatin1String("erpdb_to_char_num(") + parts.join(QLatin1String(", ")) + QLatin1Char(')'),
                           textType(64)};
        }
        if (name == QLatin1String("TRUNC")) {
            needArgs(1, 2);
            EmittedList a;
            const QString list = args(a);
            // The argument's type chooses between cutting a date and cutting a number. Only the
            // date form can depend on SYSDATE in the usual way, so only it is offered for
            // evaluation once per statement.
            if (a[0].type.type == DbType::Date)
                return onceIfConstant(a, Emitted{QLatin1String("erpdb_trunc_date(") + list + QLatin1Char(')'), dateType()});
            return Emitted{QLatin1String("erpdb_trunc(") + list + QLatin1Char(')'), numberType()};
        }
        for (const Simple& s : kSimple) {
            if (name != QLatin1String(s.oracle)) continue;
            needArgs(s.min, s.max);
            EmittedList a;
            QString list = args(a);
            // Only the server needs arguments of exact types; otherwise the list is passed as
            // translated.
            if (server()) {
                // GREATEST and LEAST compare as their first argument's kind, as an array.
                if (name == QLatin1String("GREATEST") || name == QLatin1String("LEAST")) {
                    // An array has a single element type, so one letter taken from the first
                    // argument converts all of them: GREATEST(1, '20') compares numbers. A first
                    // argument that is neither date nor number makes the comparison textual.
                    const DbType first = a[0].type.type;
                    const char* kind = first == DbType::Date ? "D" : first == DbType::Number ? "N" : "T";
                    list = QLatin1String("VARIADIC ARRAY[") + typedArguments(a, kind) + QLatin1Char(']');
                } else {
                    list = typedArguments(a, s.kinds);
                }
            }
            ColumnInfo type;
            // The result takes the first known type among the arguments, so one of unknown type at
            // the front is passed over.
            if (s.result == DbType::Unknown) {
                for (const Emitted& x : a)
                    if (type.type == DbType::Unknown) type = x.type;
                type.name.clear();
            } else {
                type.type = s.result;
            }
            if (name == QLatin1String("ROUND") && a[0].type.type == DbType::Date)
                fail(e.pos, "ORA-00900", QStringLiteral("ROUND of a date is not supported"));
            if (s.result == DbType::Text) type.length = 4000;
            return onceIfConstant(a, Emitted{QLatin1String(s.engine) + QLatin1Char('(') + list + QLatin1Char(')'), type});
        }
    }

    // find gets the full name, with its parts joined by dots. A procedure is refused because it
    // returns no value to the expression.
    const Routine* r = RoutineRegistry::instance().find(name);
    if (!r) fail(e.pos, "ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(name));
    if (!r->isFunction)
        fail(e.pos, "ORA-00904", QStringLiteral("\"%1\": a procedure cannot be used in an expression").arg(name));
    if (argc < r->minArgs || argc > r->maxArgs)
        fail(e.pos, "ORA-06553", QStringLiteral("PLS-306: wrong number or types of arguments in call to '%1'").arg(name));
    // OVER and DISTINCT are understood only for the built-in functions above.
    if (e.analytic || e.distinct) fail(e.pos, "ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(name));
    EmittedList a;
    const QString list = args(a);
    ColumnInfo type;
    type.type = r->resultType;
    // The arguments are handed over as translated, without conversion; only the result's type is
    // known here, not a length.
    return Emitted{routineCall(*r, list), type};
}

}  // namespace erp::erpdb::sql
