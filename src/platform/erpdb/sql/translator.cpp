/*
 * Turns a parsed query or expression in Oracle's dialect into SQL text for SQLite or, when server_
 * is set, for PostgreSQL. An entry point near the end builds one TranslatorImpl; its query() runs
 * select() for each query block, which fills a Scope with the block's sources and translates the
 * clauses through expr() and plain(), recursing down the tree. Each step returns an Emitted, the
 * SQL with its type and other known facts, from which the caller picks conversions. Names resolve
 * through the chain of scopes, so sources must be added before expressions are translated. Bind
 * names gather in params meanwhile, so read params last.
 */
#include "translator_impl.h"

#include "platform/core/datetime.h"
#include <algorithm>
#include <cmath>
#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/routines.h"

namespace erp::erpdb::sql {

ColumnInfo numberType()
{
    ColumnInfo c;
    c.type = DbType::Number;
    return c;
}
// The length is used later: padToFixedChar compares it with the length of a CHAR column, and
// concat adds the lengths of its operands.
ColumnInfo textType(int length)
{
    ColumnInfo c;
    c.type = DbType::Text;
    c.length = length;
    return c;
}
ColumnInfo dateType()
{
    ColumnInfo c;
    c.type = DbType::Date;
    return c;
}
bool isTextual(DbType t) { return t == DbType::Text || t == DbType::FixedChar || t == DbType::Clob; }

bool isAggregateName(const QString& n)
{
    return n == QLatin1String("COUNT") || n == QLatin1String("SUM") || n == QLatin1String("MIN")
           || n == QLatin1String("MAX") || n == QLatin1String("AVG") || n == QLatin1String("LISTAGG");
}

// The walk follows args and does not enter e.query, so a ROWNUM inside a subquery belongs to that
// subquery's own block and does not count for the condition around it.
bool containsRownum(const Expr& e)
{
    if (e.kind == ExprKind::Name && e.parts.size() == 1 && e.parts[0] == QLatin1String("ROWNUM"))
        return true;
    for (const auto& a : e.args)
        if (a && containsRownum(*a)) return true;
    return false;
}

// The same walk as containsRownum, for the outer join flag: one marked node at any depth of args
// marks the whole condition, while a subquery held in e.query is not entered.
bool containsOuterMark(const Expr& e)
{
    if (e.outerJoin) return true;
    for (const auto& a : e.args)
        if (a && containsOuterMark(*a)) return true;
    return false;
}

// Appends text between quote characters, doubling the quote inside it.
static void appendQuoted(QString& out, const QString& text, QChar quote)
{
    out += quote;
    // The text is copied whole when it holds no quote. Otherwise it goes character by character,
    // so that A"B between double quotes becomes "A""B".
    if (text.contains(quote)) {
        for (const QChar c : text) {
            if (c == quote)
                out += quote;
            out += c;
        }
    } else {
        out += text;
    }
    out += quote;
}

// A dot in the name gets no special treatment: HR.EMP comes out as the single identifier "HR.EMP".
// Where schema and table must be separate identifiers, relationSql splits the name first.
QString quoteIdentifier(const QString& name)
{
    QString s;
    s.reserve(name.size() + 2);
    appendQuoted(s, name, QLatin1Char('"'));
    return s;
}

QString quoteLiteral(const QString& text)
{
    QString s;
    s.reserve(text.size() + 2);
    appendQuoted(s, text, QLatin1Char('\''));
    return s;
}

// Whether the first n parts, joined by dots, spell text (a qualified "SCHEMA.TABLE" name).
static bool dottedNameIs(const QStringList& parts, qsizetype n, const QString& text)
{
    // Compares in place, without building the joined string. With parts HR, EMP, ID, n = 2 and
    // text HR.EMP, the first part moves at to 2, the dot to 3 and the second part to 6, the size
    // of the text. The final test turns down a text that goes on after the last part, such as
    // HR.EMPLOYEE.
    qsizetype at = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const QString& part = parts[k];
        if (k > 0) {
            if (at >= text.size() || text[at] != QLatin1Char('.'))
                return false;
            ++at;
        }
        if (text.size() - at < part.size() || QStringView(text).sliced(at, part.size()) != QStringView(part))
            return false;
        at += part.size();
    }
    return at == text.size();
}

// A name of one part gets the default schema in front; a longer name is taken as already qualified
// and is merely joined.
QString qualifiedName(const QStringList& parts, const QString& defaultSchema)
{
    if (parts.size() == 1) return defaultSchema + QLatin1Char('.') + parts[0];
    return parts.join(QLatin1Char('.'));
}

// Does not return. Functions such as name() and plain() end in a call to it where they have no
// value to give back.
void TranslatorImpl::fail(const Pos& pos, const char* code, const QString& text)
{
    throw EngineError(QLatin1String(code), text, pos.line, pos.column);
}

QString TranslatorImpl::param(const QString& bindName)
{
    // On the server each use of a bind is a parameter of its own: the server gives a parameter
    // one type, and ":X IS NULL OR COL = :X" uses the bind as two.
    if (server_) {
        params << bindName;
        return QLatin1Char('$') + QString::number(params.size());
    }
    // Embedded, every use of one bind shares a number. The stored index is the size of params
    // after the append, so it starts at 1 as the placeholders do. ":X IS NULL OR COL = :X" uses ?1
    // twice with one entry in params, where the server branch gives $1 and $2 with two entries of
    // the same name.
    auto it = paramIndex_.find(bindName);
    if (it == paramIndex_.end()) {
        params << bindName;
        it = paramIndex_.insert(bindName, int(params.size()));
    }
    return (server_ ? QLatin1Char('$') : QLatin1Char('?')) + QString::number(*it);
}

QString TranslatorImpl::relationSql(const QString& qualified, bool temporary) const
{
    // The embedded database knows a table by its full dotted name as one identifier, "HR.EMP", and
    // there a temporary table is named no differently.
    if (!server_) return quoteIdentifier(qualified);
    // The server session keeps its rows of a global temporary table in a table of its own.
    if (temporary) return QLatin1String("pg_temp.") + quoteIdentifier(qualified);
    // The split is at the first dot, so HR.EMP becomes "HR"."EMP" and any later dot stays inside
    // the second identifier. A name without a dot is quoted whole.
    const qsizetype dot = qualified.indexOf(QLatin1Char('.'));
    if (dot < 0) return quoteIdentifier(qualified);
    return quoteIdentifier(qualified.left(dot)) + QLatin1Char('.') + quoteIdentifier(qualified.mid(dot + 1));
}

// Embedded, every routine goes through the one SQL function erpdb_call with the routine's registry
// number as first argument. The comma is added only when arguments follow: number 7 gives
// erpdb_call(7) or erpdb_call(7, 1, 2).
QString TranslatorImpl::routineCall(const Routine& routine, const QString& arguments) const
{
    if (!server_)
        return QStringLiteral("erpdb_call(%1").arg(RoutineRegistry::instance().idOf(&routine))
               + (arguments.isEmpty() ? QString() : QLatin1String(", ") + arguments) + QLatin1Char(')');
    // On the server each routine is a function of its schema named by the rest of its name.
    return relationSql(routine.name) + QLatin1Char('(') + arguments + QLatin1Char(')');
}

// PostgreSQL evaluates a scalar subquery that refers to no outer row once per execution, so the
// wrapping spares a function call per row. A column DEFAULT may not contain a subquery there,
// hence the test of inDefault.
Emitted TranslatorImpl::oncePerStatement(Emitted e) const
{
    if (!server_ || inDefault || !e.statementConstant) return e;
    e.sql = QLatin1String("(SELECT ") + e.sql + QLatin1Char(')');
    return e;
}

// Embedded, a date is a number of days, so ordinary arithmetic already gives Oracle's results and
// the operands are simply put together. On the server dates are timestamps, and each allowed
// combination needs its own form; the others raise ORA-00932.
Emitted TranslatorImpl::dateArithmetic(const QString& op, const Emitted& a, const Emitted& b, const ColumnInfo& type)
{
    const bool da = a.type.type == DbType::Date;
    const bool db = b.type.type == DbType::Date;
    if (!server_ || (!da && !db))
        return Emitted{QLatin1Char('(') + asNumber(a) + QLatin1Char(' ') + op + QLatin1Char(' ') + asNumber(b) + QLatin1Char(')'), type};
    // Days between two dates, as a number of days with its fraction.
    if (da && db && op == QLatin1String("-"))
        return Emitted{QLatin1String("(EXTRACT(EPOCH FROM (") + a.sql + QLatin1String(" - ") + b.sql + QLatin1String(")) / 86400)"), numberType()};
    // Exactly one side is a date here. The number of days is multiplied by a one-day interval, so
    // 1.5 adds 36 hours, and the cast to TIMESTAMP(0) brings the result back to whole seconds, the
    // precision used for dates here.
    if ((op == QLatin1String("+") || op == QLatin1String("-")) && da != db) {
        const Emitted& date = da ? a : b;
        const Emitted& days = da ? b : a;
        // Addition works with the date on either side, but a number minus a date has no meaning.
        if (op == QLatin1String("-") && db)
            fail(Pos{}, "ORA-00932", QStringLiteral("inconsistent datatypes: expected NUMBER got DATE"));
        return Emitted{QLatin1String("CAST(") + date.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + asNumber(days)
                           + QLatin1String(" * INTERVAL '1 day' AS TIMESTAMP(0))"),
                       dateType()};
    }
    // Reached on the server by two dates joined with anything but minus, and by a date under an
    // operator other than plus and minus.
    fail(Pos{}, "ORA-00932", QStringLiteral("inconsistent datatypes: expected NUMBER got DATE"));
}

// --- queries ------------------------------------------------------------------------------

EmittedQuery TranslatorImpl::query(const Query& q, Scope* parent)
{
    // Translates the blocks of a set operation in order and joins them with their operators. The
    // first block decides the number and names of the result columns. A single block gets the
    // ORDER BY passed into select(), where its tables can be seen; a compound query is ordered
    // here, over its output columns.
    EmittedQuery out;
    const bool compound = q.selects.size() > 1;
    QString sql;
    for (size_t k = 0; k < q.selects.size(); ++k) {
        // Every block gets a scope of its own with the enclosing query as parent, so the blocks of
        // a UNION cannot see each other's tables but a correlated subquery still sees the outer
        // ones.
        Scope scope;
        scope.parent = parent;
        std::vector<ColumnInfo> cols;
        QString orderSql;
        const bool last = k + 1 == q.selects.size();
        QString core = select(q.selects[k], scope, cols,
                              (!compound && last) ? &q.orderBy : nullptr, &orderSql);
        if (k == 0) {
            out.columns = cols;
        } else {
            if (cols.size() != out.columns.size())
                fail(q.selects[k].pos, "ORA-01789", QStringLiteral("query block has incorrect number of result columns"));
            // A plain NULL in the first block has no known type. The first later block that knows
            // the type supplies it, while the name stays that of the first block: SELECT NULL AS X
            // UNION SELECT ID leaves a column X with the type of ID.
            for (size_t c = 0; c < cols.size(); ++c)
                if (out.columns[c].type == DbType::Unknown) {
                    const QString nm = out.columns[c].name;
                    out.columns[c] = cols[c];
                    out.columns[c].name = nm;
                }
            // There is one operator fewer than there are blocks: the one at k - 1 stands before
            // block k. MINUS is Oracle's word for what both targets call EXCEPT.
            QString op = q.setOps[int(k) - 1];
            if (op == QLatin1String("MINUS")) op = QStringLiteral("EXCEPT");
            sql += QLatin1Char(' ') + op + QLatin1Char(' ');
        }
        sql += core;
        if (!compound && !orderSql.isEmpty()) sql += orderSql;
    }
    if (compound && !q.orderBy.empty()) {
        // This scope has no sources of its own; the terms must be output columns, by name or
        // position, which orderItems enforces when compound is true.
        Scope scope;
        scope.parent = parent;
        sql += QLatin1String(" ORDER BY ") + orderItems(q.orderBy, scope, true, &out.columns);
    }
    // The server locks the rows read until the transaction ends; an embedded transaction holds
    // the database's write lock from its start, so nothing it reads can change under it.
    if (q.forUpdate && server_)
        sql += QLatin1String(" FOR UPDATE");
    out.sql = sql;
    return out;
}

// Gives the row count a ROWNUM comparison allows, or nullopt when the condition has no such form.
// The caller must then still look for a ROWNUM inside it, since nullopt does not mean there is
// none.
std::optional<qint64> TranslatorImpl::rownumLimit(const Expr& e)
{
    // ROWNUM = 1, ROWNUM <= n, ROWNUM < n, and the same written the other way round.
    if (e.kind != ExprKind::Binary || e.args.size() != 2) return std::nullopt;
    auto isRownum = [](const Expr& x) {
        return x.kind == ExprKind::Name && x.parts.size() == 1 && x.parts[0] == QLatin1String("ROWNUM");
    };
    const Expr* num = nullptr;
    QString op = e.text;
    if (isRownum(*e.args[0]) && e.args[1]->kind == ExprKind::Number) {
        num = e.args[1].get();
    } else if (isRownum(*e.args[1]) && e.args[0]->kind == ExprKind::Number) {
        num = e.args[0].get();
        // With the number on the left the operator is turned round, so 5 >= ROWNUM is read as
        // ROWNUM <= 5. Equality needs no change.
        if (op == QLatin1String("<")) op = QStringLiteral(">");
        else if (op == QLatin1String(">")) op = QStringLiteral("<");
        else if (op == QLatin1String("<=")) op = QStringLiteral(">=");
        else if (op == QLatin1String(">=")) op = QStringLiteral("<=");
    } else {
        return std::nullopt;
    }
    bool ok = false;
    const double n = num->text.toDouble(&ok);
    if (!ok) return std::nullopt;
    if (op == QLatin1String("=")) return n == 1.0 ? 1 : 0;  // ROWNUM = 2 is never true
    // A fractional bound is cut down to the last whole row number it admits: ROWNUM <= 2.5 allows
    // 2 rows, and a bound below 1 allows none.
    if (op == QLatin1String("<=")) return n < 1 ? 0 : qint64(n);
    // The largest whole number strictly below n: for n = 3 it is 3 - 1 = 2, and for n = 2.5 the
    // ceiling 3 also gives 2. A bound of 1 or less allows no row.
    if (op == QLatin1String("<")) return n <= 1 ? 0 : qint64(std::ceil(n) - 1);
    return std::nullopt;
}

// Lists the conditions joined by AND at the top, from left to right, looking through nested ANDs.
// An OR stays whole: A AND (B OR C) AND D gives A, then B OR C, then D. The list points into the
// tree, which must outlive it.
static void splitAnd(const Expr* e, std::vector<const Expr*>& out)
{
    if (e->kind == ExprKind::Binary && e->text == QLatin1String("AND")) {
        splitAnd(e->args[0].get(), out);
        splitAnd(e->args[1].get(), out);
    } else {
        out.push_back(e);
    }
}

// Translates one query block and fills columns with its result columns. A null orderBy means that
// the block is part of a set operation; a single block gets a pointer even when the list is empty.
// ORDER BY is returned apart in orderSql, together with a LIMIT that belongs after it, and query()
// appends it.
QString TranslatorImpl::select(const Select& s, Scope& scope, std::vector<ColumnInfo>& columns,
                               const std::vector<OrderItem>* orderBy, QString* orderSql)
{
    // Must come first: the FROM clause, the select list and the conditions all look their columns
    // up in scope.sources.
    addSources(s, scope);

    // WHERE: ROWNUM limits come out as LIMIT; the (+) conditions go into the FROM clause.
    std::vector<const Expr*> conjuncts;
    if (s.where) splitAnd(s.where.get(), conjuncts);
    std::optional<qint64> limit;
    std::vector<const Expr*> filtered;
    for (const Expr* c : conjuncts) {
        if (auto l = rownumLimit(*c)) {
            // Several limits must hold together, so the smallest wins: ROWNUM <= 10 AND ROWNUM < 5
            // leaves min(10, 4) = 4.
            limit = limit ? std::min(*limit, *l) : *l;
            continue;
        }
        // A ROWNUM under an OR, or in a comparison such as ROWNUM > 1, cannot be written as a
        // LIMIT, so the query is refused rather than run with another meaning.
        if (containsRownum(*c))
            fail(c->pos, "ORA-00900", QStringLiteral("this use of ROWNUM is not supported (only ROWNUM = 1, ROWNUM <= n, ROWNUM < n)"));
        filtered.push_back(c);
    }
    std::vector<const Expr*> whereRest;
    const QString from = fromClause(s, scope, whereRest);
    // fromClause keeps the conditions without (+) in whereRest, in order; intersect with the
    // ROWNUM-free list.
    std::vector<const Expr*> where;
    // The match is by address: both lists hold pointers to nodes of the same WHERE tree, so two
    // conditions that merely read alike are not confused.
    for (const Expr* c : whereRest)
        if (std::find(filtered.begin(), filtered.end(), c) != filtered.end()) where.push_back(c);

    // The flag belongs to the translator, not to the scope, and a subquery in this block runs
    // select() again. Saving, clearing and restoring it keeps an aggregate of an inner block from
    // making the outer one look grouped, and the other way round.
    const bool savedAggregate = aggregateSeen_;
    aggregateSeen_ = false;

    // The select list, written as it is translated.
    QString items;
    auto nextItem = [&items] {
        if (!items.isEmpty()) items += QLatin1String(", ");
    };
    // name() accepts ROWNUM as a value only while this is set, that is, within the select list.
    // Nested queries have scopes of their own and are not affected.
    scope.rownumAllowed = true;
    for (const SelectItem& item : s.items) {
        if (item.star) {
            bool any = false;
            for (const Source& src : scope.sources) {
                // For T.* a source with an alias answers to that alias alone; without one it
                // answers to its full or bare name. This is the matching column() applies to
                // qualified names.
                if (!item.starOf.isEmpty()) {
                    const QString q = item.starOf.join(QLatin1Char('.'));
                    const bool match = src.hasAlias ? (item.starOf.size() == 1 && q == src.alias)
                                                    : (q == src.objectName || q == src.bareName);
                    if (!match) continue;
                }
                // A plain star leaves out DUAL's column when DUAL is joined with other sources;
                // alone, DUAL still gives its DUMMY column.
                if (src.isDual && item.starOf.isEmpty() && scope.sources.size() > 1) continue;
                any = true;
                for (const ColumnInfo& c : src.columns) {
                    nextItem();
                    // Each column is qualified by its source and then named without the qualifier,
                    // so a surrounding query finds it under the bare column name.
                    items += quoteIdentifier(src.alias) + QLatin1Char('.') + quoteIdentifier(c.name)
                             + QLatin1String(" AS ") + quoteIdentifier(c.name);
                    columns.push_back(c);
                }
            }
            if (!any) fail(s.pos, "ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(item.starOf.join(QLatin1Char('.'))));
            continue;
        }
        Emitted e = expr(*item.expr, scope);
        ColumnInfo c = e.type;
        // The result column is named by its alias, else by the last part of a plain name (T.ID
        // gives ID), else by the heading. A name in parentheses counts as an expression and takes
        // the heading.
        if (!item.alias.isEmpty()) c.name = item.alias;
        else if (item.expr->kind == ExprKind::Name && !item.expr->hasParens) c.name = item.expr->parts.last();
        else c.name = item.heading;
        nextItem();
        items += e.sql;
        items += QLatin1String(" AS ");
        appendQuoted(items, c.name, QLatin1Char('"'));
        columns.push_back(c);
    }
    scope.rownumAllowed = false;

    QString sql = QLatin1String("SELECT ");
    if (s.distinct) sql += QLatin1String("DISTINCT ");
    sql += items;
    if (!from.isEmpty()) sql += QLatin1String(" FROM ") + from;
    QStringList whereParts;
    bool never = false;
    // Settled conditions shorten the WHERE: a true one is dropped, and a false one makes the whole
    // clause a constant. The loop goes on after a false one, so that the remaining conditions
    // still report their errors and register their binds. condition() has already turned unknown
    // into false.
    for (const Expr* c : where) {
        const Emitted x = condition(*c, scope);
        if (x.truth == Truth::True) continue;
        never = never || x.truth == Truth::False;
        whereParts << x.sql;
    }
    // PostgreSQL demands a boolean in WHERE, while SQLite takes a number.
    if (never) whereParts = QStringList{server_ ? QStringLiteral("FALSE") : QStringLiteral("0")};
    if (!whereParts.isEmpty()) sql += QLatin1String(" WHERE ") + whereParts.join(QLatin1String(" AND "));
    if (!s.groupBy.empty()) {
        QStringList parts;
        for (const auto& g : s.groupBy) parts << expr(*g, scope).sql;
        sql += QLatin1String(" GROUP BY ") + parts.join(QLatin1String(", "));
    }
    if (s.having) sql += QLatin1String(" HAVING ") + condition(*s.having, scope).sql;
    // Read after HAVING, so that an aggregate there counts as one in the select list does. The
    // enclosing block's flag is put back straight after.
    const bool grouped = aggregateSeen_ || !s.groupBy.empty() || s.distinct;
    aggregateSeen_ = savedAggregate;

    // Oracle counts ROWNUM before grouping and DISTINCT, whereas a LIMIT cuts afterwards. ROWNUM
    // <= 10 with a COUNT would count every row instead of at most 10, so the combination is
    // refused.
    if (limit && grouped)
        fail(s.pos, "ORA-00900", QStringLiteral("ROWNUM together with grouping or DISTINCT is not supported"));
    if (orderBy && !orderBy->empty()) {
        // While outputs is set, name() looks among the select list's names before the tables. It
        // is reset because it points to the caller's vector and applies to ORDER BY alone.
        scope.outputs = &columns;
        *orderSql = QLatin1String(" ORDER BY ") + orderItems(*orderBy, scope, false, &columns);
        scope.outputs = nullptr;
    }
    if (limit) {
        // Oracle numbers rows before sorting them; taking the first rows of the sorted result
        // gives one of the results Oracle may return (its row order without ORDER BY is free).
        if (orderBy && !orderBy->empty()) {
            *orderSql += QLatin1String(" LIMIT ") + QString::number(*limit);
        } else {
            sql += QLatin1String(" LIMIT ") + QString::number(*limit);
            // Without orderBy this block is a member of a set operation, where SQLite allows no
            // LIMIT directly. Wrapped in a subquery, the limit applies to this block and not to
            // the combined result. The server form also names the subquery.
            if (!orderBy) sql = QLatin1String("SELECT * FROM (") + sql + (server_ ? QLatin1String(") AS \"$rownum\"") : QLatin1String(")"));
        }
    }
    return sql;
}

// Writes each term as a position, an output column's name or, outside a compound query, any
// expression. Direction and placement of nulls are then added to each.
QString TranslatorImpl::orderItems(const std::vector<OrderItem>& items, Scope& scope, bool compound,
                                   const std::vector<ColumnInfo>* outputs)
{
    QStringList parts;
    for (const OrderItem& o : items) {
        QString term;
        bool neverNull = false;
        const Expr& e = *o.expr;
        if (e.kind == ExprKind::Number) {
            // toInt gives 0 for a text that is not a whole number, so 1.5 fails the range check as
            // 0 does. The term is the digits as written: sent through expr() it would become
            // 2::numeric on the server, which is a constant and no longer a position.
            const int n = e.text.toInt();
            if (n < 1 || !outputs || n > int(outputs->size()))
                fail(e.pos, "ORA-01785", QStringLiteral("ORDER BY item must be the number of a SELECT-list expression"));
            term = e.text;
        } else {
            // A name borne by exactly one output column is written as that column. In a compound
            // query anything else is an error, as the scope there holds no tables to resolve it
            // against; in a single block it is translated as an expression.
            int matches = 0;
            QString matched;
            if (outputs && e.kind == ExprKind::Name && e.parts.size() == 1) {
                for (const ColumnInfo& c : *outputs)
                    if (c.name == e.parts[0]) {
                        ++matches;
                        matched = c.name;
                    }
            }
            if (matches == 1) {
                term = quoteIdentifier(matched);
            } else if (compound) {
                fail(e.pos, "ORA-01785", QStringLiteral("ORDER BY item must be the number of a SELECT-list expression"));
            } else {
                const Emitted x = expr(e, scope);
                term = x.sql;
                // The relation is filled in when the term is a table's column found by column().
                // For other expressions and columns of subqueries it is empty, and the term is
                // treated as one that may be null.
                neverNull = !server_ && !x.relation.isEmpty() && env_.neverNull(x.relation, x.relationColumn);
            }
        }
        term += o.descending ? QLatin1String(" DESC") : QLatin1String(" ASC");
        // Where nulls go is said only for a column that may hold them: SQLite reads an index in
        // the order asked only for one term with a placement of nulls not its own.
        const bool nullsFirst = o.nulls == 0 ? o.descending : o.nulls == 1;
        // Without an explicit placement nulls sort as the largest values, as in Oracle: last when
        // ascending, first when descending. SQLite by itself treats them as the smallest, so
        // leaving this out would move them to the other end.
        if (!neverNull)
            term += nullsFirst ? QLatin1String(" NULLS FIRST") : QLatin1String(" NULLS LAST");
        parts << term;
    }
    return parts.join(QLatin1String(", "));
}

// Adds a source for each entry of the FROM list, in order, with the columns that names and stars
// are resolved against. A table that is neither known to the environment nor DUAL ends the
// translation.
void TranslatorImpl::addSources(const Select& s, Scope& scope)
{
    for (const TableRef& ref : s.from) {
        Source src;
        if (ref.subquery) {
            // The subquery gets the parent of this scope, not the scope itself, so it cannot refer
            // to the tables standing beside it in the same FROM list.
            EmittedQuery inner = query(*ref.subquery, scope.parent);
            src.columns = inner.columns;
            // A subquery without an alias gets one made from its place, $sub0 for the first
            // source. hasAlias stays false and objectName empty, so no qualifier in the query can
            // match it; its columns are reached by their bare names.
            src.alias = ref.alias.isEmpty() ? QStringLiteral("$sub%1").arg(scope.sources.size()) : ref.alias;
            src.hasAlias = !ref.alias.isEmpty();
            src.subquerySql = inner.sql;
        } else {
            const QString full = qualifiedName(ref.name, env_.currentSchema());
            const ObjectInfo* obj = env_.relation(full);
            // DUAL is made up only when the environment has no relation under that name, so a real
            // table called DUAL goes first. An owner in front, as in SYS.DUAL, is accepted.
            if (!obj && ref.name.last() == QLatin1String("DUAL") && ref.name.size() <= 2) {
                src.isDual = true;
                ColumnInfo dummy = textType(1);
                dummy.name = QStringLiteral("DUMMY");
                src.columns = {dummy};
            } else if (!obj) {
                fail(ref.pos, "ORA-00942", QStringLiteral("table or view does not exist"));
            } else {
                src.columns = obj->columns;
                src.temporary = obj->temporary;
            }
            src.objectName = full;
            src.bareName = ref.name.last();
            src.hasAlias = !ref.alias.isEmpty();
            // Without an alias the full name serves as one, so a column is written "HR.EMP"."ID"
            // on both targets.
            src.alias = src.hasAlias ? ref.alias : full;
        }
        scope.sources.push_back(std::move(src));
    }
}

// --- names ----------------------------------------------------------------------------------

std::optional<Emitted> TranslatorImpl::column(const QStringList& parts, Scope& scope, const Pos& pos)
{
    // Searches a single scope. An empty result tells name() to try the enclosing one, but once a
    // qualifier has matched a source, a column missing there is an error at once: E.X does not
    // look for another E further out.
    const QString& col = parts.last();
    const qsizetype qualifiers = parts.size() - 1;
    const Source* found = nullptr;
    const ColumnInfo* info = nullptr;
    for (const Source& src : scope.sources) {
        if (qualifiers > 0) {
            const bool match = src.hasAlias ? (qualifiers == 1 && parts[0] == src.alias)
                                            : (!src.objectName.isEmpty()
                                               && (dottedNameIs(parts, qualifiers, src.objectName)
                                                   || (qualifiers == 1 && parts[0] == src.bareName)));
            if (!match) continue;
            for (const ColumnInfo& c : src.columns)
                if (c.name == col) {
                    found = &src;
                    info = &c;
                }
            if (!found) fail(pos, "ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(parts.join(QLatin1Char('.'))));
            break;
        }
        for (const ColumnInfo& c : src.columns) {
            if (c.name != col) continue;
            // An unqualified name found in two different sources is ambiguous, so the loop must go
            // through them all and cannot stop at the first hit.
            if (found && found != &src)
                fail(pos, "ORA-00918", QStringLiteral("column ambiguously defined: %1").arg(col));
            found = &src;
            info = &c;
        }
    }
    if (!found) return std::nullopt;
    // The quoted reference is built at the first use of a column and kept with its source. The
    // slots run parallel to columns, and the index comes from the distance of info from the start
    // of that vector, so info must point into it.
    if (found->columnSql.empty())
        found->columnSql.resize(found->columns.size());
    QString& reference = found->columnSql[std::size_t(info - found->columns.data())];
    if (reference.isNull()) {
        // The 5 extra characters are two pairs of quotes and the dot; a doubled quote inside a
        // name merely makes the string grow.
        reference.reserve(found->alias.size() + col.size() + 5);
        appendQuoted(reference, found->alias, QLatin1Char('"'));
        reference += QLatin1Char('.');
        appendQuoted(reference, col, QLatin1Char('"'));
    }
    Emitted e(reference, *info);
    // Keeping the reference a second time lets compare() and pick() tell a bare column, whose sql
    // equals it, from an expression. The relation fields serve orderItems, which asks whether the
    // column can hold nulls.
    e.column = reference;
    e.relation = found->objectName;
    e.relationColumn = col;
    return e;
}

// Resolves a name in a fixed order: select list names inside ORDER BY, columns from the inner
// scope outwards, block variables, built-in names, sequences, and functions called without
// parentheses. An earlier match hides the later ones, so a column called USER wins over the
// built-in USER.
Emitted TranslatorImpl::name(const Expr& e, Scope& scope)
{
    const QStringList& parts = e.parts;
    // Inside ORDER BY the select list's names come first.
    if (scope.outputs && parts.size() == 1) {
        for (const ColumnInfo& c : *scope.outputs)
            if (c.name == parts[0]) {
                Emitted out;
                out.sql = quoteIdentifier(c.name);
                out.type = c;
                return out;
            }
    }
    for (Scope* sc = &scope; sc; sc = sc->parent)
        if (auto c = column(parts, *sc, e.pos)) return std::move(*c);
    // Variables come after the columns of every scope, so in a statement where both bear the same
    // name the column is meant, as in Oracle's own rule.
    if (vars_) {
        if (auto v = vars_->find(parts)) {
            Emitted out;
            out.sql = param(v->bindName);
            out.type = v->type;
            // A block variable has its type; the server must know it where the context does not
            // tell (a date plus days, a variable alone in a select list).
            if (server_) {
                switch (v->type.type) {
                case DbType::Number: out.sql = QLatin1String("CAST(") + out.sql + QLatin1String(" AS numeric)"); break;
                case DbType::Date: out.sql = QLatin1String("CAST(") + out.sql + QLatin1String(" AS timestamp(0))"); break;
                case DbType::Text:
                case DbType::FixedChar:
                case DbType::Clob: out.sql = QLatin1String("CAST(") + out.sql + QLatin1String(" AS text)"); break;
                default: break;
                }
            }
            return out;
        }
    }
    const QString last = parts.last();
    if (parts.size() == 1) {
        if (last == QLatin1String("SYSDATE") || last == QLatin1String("SYSTIMESTAMP")
            || last == QLatin1String("CURRENT_DATE")) {
            Emitted out{QStringLiteral("erpdb_sysdate()"), dateType()};
            out.statementConstant = true;
            return oncePerStatement(out);
        }
        if (last == QLatin1String("USER")) {
            Emitted out{QStringLiteral("erpdb_user()"), textType(30)};
            out.statementConstant = true;
            return oncePerStatement(out);
        }
        // Outside the select list a ROWNUM reaching this point has no translation; the limits in
        // WHERE were taken out by select() before their names could get here.
        if (last == QLatin1String("ROWNUM")) {
            if (!scope.rownumAllowed)
                fail(e.pos, "ORA-00900", QStringLiteral("this use of ROWNUM is not supported"));
            return Emitted{QStringLiteral("ROW_NUMBER() OVER ()"), numberType()};
        }
    }
    if (parts.size() >= 2 && (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL"))) {
        // What stands before the last part is the sequence's name: SEQ.NEXTVAL takes the current
        // schema, HR.SEQ.NEXTVAL its own.
        const QString seq = qualifiedName(parts.mid(0, parts.size() - 1), env_.currentSchema());
        if (!env_.sequence(seq)) fail(e.pos, "ORA-02289", QStringLiteral("sequence does not exist"));
        // The server's functions take the sequence as a regclass. Its name is quoted as
        // identifiers first and then as a literal, giving nextval('"HR"."SEQ"'::regclass); without
        // the inner quotes PostgreSQL would fold the name to lower case.
        if (server_) {
            const QString fn = last == QLatin1String("NEXTVAL") ? QStringLiteral("nextval") : QStringLiteral("currval");
            return Emitted{fn + QLatin1Char('(') + quoteLiteral(relationSql(seq)) + QLatin1String("::regclass)"), numberType()};
        }
        const QString fn = last == QLatin1String("NEXTVAL") ? QStringLiteral("erpdb_nextval")
                                                            : QStringLiteral("erpdb_currval");
        return Emitted{fn + QLatin1Char('(') + quoteLiteral(seq) + QLatin1Char(')'), numberType()};
    }
    // Oracle lets a function be called without parentheses when it needs no argument, so such a
    // call looks like a name. A procedure, or a function with a required argument, falls through
    // to the error.
    if (const Routine* r = RoutineRegistry::instance().find(parts.join(QLatin1Char('.')))) {
        if (r->isFunction && r->minArgs == 0) {
            ColumnInfo t;
            t.type = r->resultType;
            return Emitted{routineCall(*r, QString()), t};
        }
    }
    fail(e.pos, "ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(parts.join(QLatin1Char('.'))));
}

// --- expressions ----------------------------------------------------------------------------

QString TranslatorImpl::asNumber(const Emitted& e)
{
    // An embedded date is already a number of days and passes unchanged. Anything else that is not
    // a number goes through the conversion function, including a bind, whose type is not known
    // here.
    if (e.type.type == DbType::Number || (e.type.type == DbType::Date && !server_)) return e.sql;
    return QLatin1String("erpdb_num(") + e.sql + QLatin1Char(')');
}

QString TranslatorImpl::asText(const Emitted& e)
{
    if (isTextual(e.type.type)) return e.sql;
    if (e.type.type == DbType::Date) return QLatin1String("erpdb_to_char_date(") + e.sql + QLatin1Char(')');
    // A whole number's text is its digits: the server writes it so itself, without a function
    // call per row.
    if (server_ && e.type.type == DbType::Number && e.type.precision > 0 && e.type.scale == 0)
        return QLatin1String("CAST(") + e.sql + QLatin1String(" AS text)");
    // A BLOB read as text on the server: its bytes, the unprintable ones escaped.
    if (server_ && e.type.type == DbType::Blob) return QLatin1String("encode(") + e.sql + QLatin1String(", 'escape')");
    // What remains is numbers not handled above and values of unknown type, such as binds.
    return QLatin1String("erpdb_text(") + e.sql + QLatin1Char(')');
}

Emitted TranslatorImpl::compare(const QString& op, Emitted a, Emitted b)
{
    // "col = DECODE(:X, 0, col, :X)" with :X = 0 compares a column with itself: true for every
    // row where it is not null, which SQLite's planner reads better than the comparison.
    auto plainColumn = [](const Emitted& x) {
        // pick() writes a column it has chosen as "+(col)" while keeping the bare reference in
        // column, so both spellings count as the plain column.
        return !x.column.isEmpty() && (x.sql == x.column || x.sql == QLatin1String("+(") + x.column + QLatin1Char(')'));
    };
    if ((a.chosen || b.chosen) && plainColumn(a) && plainColumn(b) && a.column == b.column
        && (op == QLatin1String("=") || op == QLatin1String("<=") || op == QLatin1String(">=")))
        return Emitted{QLatin1Char('(') + a.column + QLatin1String(" IS NOT NULL)"), numberType()};
    // Either side may be the literal, so both directions are tried; at most one can apply, since a
    // literal's own type is not a fixed-length one. This comes before the conversions because
    // padding edits the quoted literal itself, which must still end in its quote.
    padToFixedChar(a, b);
    padToFixedChar(b, a);
    // Oracle compares a text with a number as numbers, and a text with a date as dates.
    const DbType ta = a.type.type;
    const DbType tb = b.type.type;
    // One side is converted at most, the textual one. A side of unknown type matches none of these
    // cases and is compared as it stands.
    if (ta == DbType::Number && isTextual(tb)) b.sql = asNumber(b);
    else if (tb == DbType::Number && isTextual(ta)) a.sql = asNumber(a);
    else if (ta == DbType::Date && isTextual(tb)) b.sql = QLatin1String("erpdb_to_date(") + b.sql + QLatin1Char(')');
    else if (tb == DbType::Date && isTextual(ta)) a.sql = QLatin1String("erpdb_to_date(") + a.sql + QLatin1Char(')');
    Emitted out;
    out.sql = QLatin1Char('(') + a.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + b.sql + QLatin1Char(')');
    out.type = numberType();
    return out;
}

// Oracle compares a CHAR column with a literal as if the shorter were padded with blanks. Against
// a CHAR(5) column 'AB' loses its closing quote, gets 5 - 2 = 3 blanks and the quote again. The
// length counts characters before quotes were doubled, and a literal as long as the column or
// longer is left alone.
void TranslatorImpl::padToFixedChar(Emitted& literal, const Emitted& other)
{
    if (!literal.literal || other.type.type != DbType::FixedChar || other.type.length <= literal.type.length) return;
    literal.sql.chop(1);
    literal.sql += QString(other.type.length - literal.type.length, QLatin1Char(' ')) + QLatin1Char('\'');
    literal.type.length = other.type.length;
}

// Collects the operands of a chain in order, so a || b || c becomes one call with three arguments
// instead of nested calls. An operand in parentheses is kept as one, and becomes a call of its
// own.
void TranslatorImpl::flattenConcat(const Expr& e, std::vector<const Expr*>& out)
{
    if (e.kind == ExprKind::Binary && e.text == QLatin1String("||") && !e.hasParens) {
        flattenConcat(*e.args[0], out);
        flattenConcat(*e.args[1], out);
    } else {
        out.push_back(&e);
    }
}

Emitted TranslatorImpl::concat(const Expr& e, Scope& scope)
{
    std::vector<const Expr*> operands;
    flattenConcat(*e.args[0], operands);
    flattenConcat(*e.args[1], operands);
    QStringList parts;
    int length = 0;
    for (const Expr* op : operands) {
        Emitted x = expr(*op, scope);
        // The result's length is the sum of the operands' lengths: 'AB' || 'CDE' is typed as text
        // of 2 + 3 = 5.
        length += x.type.length;
        // erpdb_concat writes numbers as erpdb_text does; dates need their text form first. The
        // server's takes texts only.
        parts << (x.type.type == DbType::Date || (server_ && !isTextual(x.type.type)) ? asText(x) : x.sql);
    }
    // The server takes at most 100 arguments in a call: the parts go as one array.
    if (server_)
        return Emitted{QLatin1String("erpdb_concat(VARIADIC ARRAY[") + parts.join(QLatin1String(", ")) + QLatin1String("]::text[])"),
                       textType(length)};
    return Emitted{QLatin1String("erpdb_concat(") + parts.join(QLatin1String(", ")) + QLatin1Char(')'),
                   textType(length)};
}

// The current scope becomes the subquery's parent, which is what makes correlated references work.
// A scalar subquery must have exactly one column, and its type becomes the type of the value.
Emitted TranslatorImpl::subqueryValue(const Query& q, Scope& scope, const Pos& pos)
{
    EmittedQuery inner = query(q, &scope);
    if (inner.columns.size() != 1) fail(pos, "ORA-00913", QStringLiteral("too many values"));
    Emitted out;
    out.sql = QLatin1Char('(') + inner.sql + QLatin1Char(')');
    out.type = inner.columns.front();
    return out;
}

// Facts are keyed by the address of the node, so they apply to the very tree they were worked out
// on and not to a copy. For a predicate the number is a truth value; for a CASE it is the index of
// the chosen branch, or kOtherwise.
std::optional<int> TranslatorImpl::decided(const Expr& e) const
{
    if (!facts_) return std::nullopt;
    const auto it = facts_->constFind(&e);
    if (it == facts_->constEnd()) return std::nullopt;
    return *it;
}

Emitted TranslatorImpl::expr(const Expr& e, Scope& scope)
{
    // A settled predicate is still translated whole, so that it fails and numbers its binds
    // as it does unsettled; its SQL is then the constant.
    if (facts_ && e.kind != ExprKind::Call && e.kind != ExprKind::Case) {
        // Calls and CASE are kept out because their number names a branch; read as a truth value
        // it would be wrong. plain() handles the CASE itself.
        if (const auto d = decided(e)) {
            plain(e, scope);
            return truthConstant(*d == kTrue ? Truth::True : *d == kFalse ? Truth::False : Truth::Unknown);
        }
    }
    return plain(e, scope);
}

// Translates a node by its kind, without asking whether a predicate is settled. Children go back
// through expr(), so settled parts further down still become constants.
Emitted TranslatorImpl::plain(const Expr& e, Scope& scope)
{
    switch (e.kind) {
    case ExprKind::Number:
        // On the server a whole literal would be an integer, and would make an untyped bind
        // beside it (NVL(:x, 0)) an integer too.
        if (server_ && !e.text.contains(QLatin1Char('.')) && !e.text.contains(QLatin1Char('E')) && !e.text.contains(QLatin1Char('e')))
            return Emitted{e.text + QLatin1String("::numeric"), numberType()};
        return Emitted{e.text, numberType()};
    case ExprKind::String: {
        // The length is that of the text before quotes are doubled, and the literal flag is what
        // allows padToFixedChar to extend it.
        Emitted out{quoteLiteral(e.text), textType(int(e.text.size()))};
        out.literal = true;
        return out;
    }
    // The unknown type is deliberate here: a CASE or a set operation takes its type from another
    // branch or block instead.
    case ExprKind::Null: return Emitted{QStringLiteral("NULL"), ColumnInfo{}};
    case ExprKind::DateLiteral: {
        const QDate d = QDate::fromString(e.text, QStringLiteral("yyyy-MM-dd"));
        // A date that does not exist, such as 2023-02-30, fails here and not in the database.
        if (!d.isValid()) fail(e.pos, "ORA-01861", QStringLiteral("literal does not match format string"));
        if (server_) return Emitted{QLatin1String("TIMESTAMP '") + e.text + QLatin1String(" 00:00:00'"), dateType()};
        // The embedded form is the number of days, written with 17 significant digits, enough to
        // read back the same double.
        return Emitted{QString::number(TDateTime::fromDate(d).days, 'g', 17), dateType()};
    }
    case ExprKind::Bind: return Emitted{param(e.text), ColumnInfo{}};
    case ExprKind::Name: return name(e, scope);
    case ExprKind::Star: return Emitted{QStringLiteral("*"), numberType()};
    case ExprKind::Unary: {
        Emitted a = expr(*e.args[0], scope);
        if (e.text == QLatin1String("NOT")) {
            // NOT swaps true and false, but NOT unknown is still unknown, so that constant is
            // passed on unchanged.
            if (a.truth == Truth::True) return truthConstant(Truth::False);
            if (a.truth == Truth::False) return truthConstant(Truth::True);
            if (a.truth == Truth::Unknown) return a;
            return Emitted{QLatin1String("(NOT ") + a.sql + QLatin1Char(')'), numberType()};
        }
        if (e.text == QLatin1String("+")) return a;
        return Emitted{QLatin1String("(-") + asNumber(a) + QLatin1Char(')'),
                       a.type.type == DbType::Unknown ? numberType() : a.type};
    }
    case ExprKind::Binary: {
        const QString& op = e.text;
        if (op == QLatin1String("||")) return concat(e, scope);
        if (op == QLatin1String("AND") || op == QLatin1String("OR"))
            return logic(op, expr(*e.args[0], scope), expr(*e.args[1], scope));
        if (op == QLatin1String("LIKE")) {
            Emitted a = expr(*e.args[0], scope);
            Emitted b = expr(*e.args[1], scope);
            QString sql = QLatin1Char('(') + asText(a) + (e.negated ? QLatin1String(" NOT LIKE ") : QLatin1String(" LIKE ")) + asText(b);
            if (e.args.size() > 2) sql += QLatin1String(" ESCAPE ") + expr(*e.args[2], scope).sql;
            return Emitted{sql + QLatin1Char(')'), numberType()};
        }
        Emitted a = expr(*e.args[0], scope);
        Emitted b = expr(*e.args[1], scope);
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<")
            || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">="))
            return compare(op, std::move(a), std::move(b));
        const DbType ta = a.type.type;
        const DbType tb = b.type.type;
        ColumnInfo type = numberType();
        // A date plus or minus a number stays a date, while the difference of two dates keeps the
        // number type set above.
        if (op == QLatin1String("+") && (ta == DbType::Date || tb == DbType::Date)) type = dateType();
        if (op == QLatin1String("-") && ta == DbType::Date && tb != DbType::Date) type = dateType();
        // The bare operator would divide two whole numbers as integers in SQLite, 7 / 2 giving 3,
        // so division goes through a function.
        if (op == QLatin1String("/"))
            return Emitted{QLatin1String("erpdb_div(") + asNumber(a) + QLatin1String(", ") + asNumber(b) + QLatin1Char(')'), type};
        return dateArithmetic(op, a, b, type);
    }
    case ExprKind::IsNull: {
        Emitted a = expr(*e.args[0], scope);
        return Emitted{QLatin1Char('(') + a.sql + (e.negated ? QLatin1String(" IS NOT NULL)") : QLatin1String(" IS NULL)")),
                       numberType()};
    }
    case ExprKind::Between: {
        Emitted a = expr(*e.args[0], scope);
        Emitted lo = expr(*e.args[1], scope);
        Emitted hi = expr(*e.args[2], scope);
        // One number among the three makes the comparison numeric, and the textual operands are
        // converted to match, in line with what compare() does for two operands.
        if (a.type.type == DbType::Number || lo.type.type == DbType::Number || hi.type.type == DbType::Number) {
            if (isTextual(a.type.type)) a.sql = asNumber(a);
            if (isTextual(lo.type.type)) lo.sql = asNumber(lo);
            if (isTextual(hi.type.type)) hi.sql = asNumber(hi);
        }
        return Emitted{QLatin1Char('(') + a.sql + (e.negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN "))
                           + lo.sql + QLatin1String(" AND ") + hi.sql + QLatin1Char(')'),
                       numberType()};
    }
    case ExprKind::InList: {
        Emitted a = expr(*e.args[0], scope);
        QStringList items;
        // The first argument is the left side, so the list starts at 1. Each item is padded or
        // converted against the left side as in compare().
        for (size_t k = 1; k < e.args.size(); ++k) {
            Emitted x = expr(*e.args[k], scope);
            padToFixedChar(x, a);
            if (a.type.type == DbType::Number && isTextual(x.type.type)) x.sql = asNumber(x);
            items << x.sql;
        }
        QString lhs = a.sql;
        if (isTextual(a.type.type)) {
            bool numeric = false;
            // A text on the left is compared as a number as soon as one number literal stands in
            // the list. It is converted once, for the whole list.
            for (size_t k = 1; k < e.args.size(); ++k) numeric = numeric || e.args[k]->kind == ExprKind::Number;
            if (numeric) lhs = asNumber(a);
        }
        return Emitted{QLatin1Char('(') + lhs + (e.negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (")) + items.join(QLatin1String(", ")) + QLatin1String("))"),
                       numberType()};
    }
    case ExprKind::InQuery: {
        Emitted a = expr(*e.args[0], scope);
        EmittedQuery inner = query(*e.query, &scope);
        return Emitted{QLatin1Char('(') + a.sql + (e.negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (")) + inner.sql + QLatin1String("))"),
                       numberType()};
    }
    case ExprKind::Exists: {
        EmittedQuery inner = query(*e.query, &scope);
        return Emitted{QLatin1String("EXISTS (") + inner.sql + QLatin1Char(')'), numberType()};
    }
    case ExprKind::ScalarQuery: return subqueryValue(*e.query, scope, e.pos);
    case ExprKind::Call: return call(e, scope);
    case ExprKind::Case: {
        // The arguments are the operand if there is one, then WHEN and THEN in pairs, then the
        // ELSE. With an operand, two branches and an ELSE there are 6: k starts at 1, the pairs
        // are 1-2 and 3-4, and end = 5 is the ELSE. Every branch is translated even when one is
        // chosen, so binds and errors stay the same.
        const std::optional<int> chosen = decided(e);
        const Expr* chosenBranch = nullptr;
        Emitted chosenValue;
        QString sql = QStringLiteral("CASE");
        size_t k = 0;
        ColumnInfo type;
        if (e.hasOperand) sql += QLatin1Char(' ') + expr(*e.args[k++], scope).sql;
        const size_t end = e.hasElse ? e.args.size() - 1 : e.args.size();
        for (int branch = 0; k < end; k += 2, ++branch) {
            sql += QLatin1String(" WHEN ") + expr(*e.args[k], scope).sql;
            Emitted then = expr(*e.args[k + 1], scope);
            // The first branch with a known type gives the CASE its type, so a leading THEN NULL
            // does not decide it.
            if (type.type == DbType::Unknown) type = then.type;
            sql += QLatin1String(" THEN ") + then.sql;
            if (chosen && *chosen == branch) {
                chosenBranch = e.args[k + 1].get();
                chosenValue = then;
            }
        }
        if (e.hasElse) {
            Emitted other = expr(*e.args.back(), scope);
            if (type.type == DbType::Unknown) type = other.type;
            sql += QLatin1String(" ELSE ") + other.sql;
            if (chosen && *chosen == kOtherwise) {
                chosenBranch = e.args.back().get();
                chosenValue = other;
            }
        }
        // The type may have been copied from a column together with that column's name, which does
        // not name the CASE.
        type.name.clear();
        // If kOtherwise was chosen and there is no ELSE, chosenBranch is still null and pick()
        // gives NULL, the value Oracle gives such a CASE.
        if (chosen) return pick(chosenBranch, chosenValue, type);
        return Emitted{sql + QLatin1String(" END"), type};
    }
    case ExprKind::Tuple: {
        QStringList items;
        for (const auto& a : e.args) items << expr(*a, scope).sql;
        return Emitted{QLatin1Char('(') + items.join(QLatin1String(", ")) + QLatin1Char(')'), ColumnInfo{}};
    }
    case ExprKind::Cast: {
        Emitted a = expr(*e.args[0], scope);
        ColumnInfo t = e.castType.info;
        switch (t.type) {
        case DbType::Number: return Emitted{asNumber(a), t};
        case DbType::Date: return Emitted{a.type.type == DbType::Date ? a.sql : QLatin1String("erpdb_to_date(") + a.sql + QLatin1Char(')'), t};
        default: return Emitted{asText(a), t};
        }
    }
    }
    fail(e.pos, "ORA-00936", QStringLiteral("missing expression"));
}

// --- entry points ---------------------------------------------------------------------------

Translation translateQuery(const Query& query, Environment& env, const VariableScope* variables,
                           const BindFacts* facts)
{
    // A fresh translator for each statement, so that placeholders are numbered from 1. Its params
    // are complete only after query() has returned.
    TranslatorImpl t(env, variables, facts);
    EmittedQuery q = t.query(query, nullptr);
    Translation out;
    out.kind = Translation::Kind::Query;
    out.sql = q.sql.toUtf8();
    out.columns = std::move(q.columns);
    out.params = t.params;
    return out;
}

bool isTranslatable(const Statement& statement)
{
    return std::holds_alternative<std::unique_ptr<Query>>(statement.body) || std::holds_alternative<InsertStmt>(statement.body)
           || std::holds_alternative<UpdateStmt>(statement.body) || std::holds_alternative<DeleteStmt>(statement.body);
}

Translation translateStatement(const Statement& statement, Environment& env, const VariableScope* variables,
                               const BindFacts* facts)
{
    // A query takes the same path as a direct call of translateQuery; the other bodies go to
    // dml().
    if (const auto* q = std::get_if<std::unique_ptr<Query>>(&statement.body))
        return translateQuery(**q, env, variables, facts);
    TranslatorImpl t(env, variables, facts);
    return t.dml(statement);
}

// Puts the expressions into one SELECT without FROM, one result column for each in the given
// order. The scope is empty, so names can be variables, built-ins, sequences or functions but not
// columns. No facts are passed, so nothing is settled in advance.
Translation translateExpressions(const std::vector<const Expr*>& expressions, Environment& env,
                                 const VariableScope* variables, bool asCondition)
{
    TranslatorImpl t(env, variables);
    Scope scope;
    QStringList items;
    Translation out;
    for (const Expr* e : expressions) {
        Emitted x = t.expr(*e, scope);
        // Turns a condition into 1, 0 or NULL on both targets. With an unknown condition neither
        // WHEN is true, and without an ELSE the CASE gives NULL, so unknown stays apart from
        // false. The text appears twice but its placeholders keep their numbers, so params needs
        // no second entry.
        if (asCondition)
            x.sql = QLatin1String("CASE WHEN ") + x.sql + QLatin1String(" THEN 1 WHEN NOT ") + x.sql + QLatin1String(" THEN 0 END");
        items << x.sql;
        out.columns.push_back(x.type);
    }
    out.kind = Translation::Kind::Query;
    out.sql = (QLatin1String("SELECT ") + items.join(QLatin1String(", "))).toUtf8();
    out.params = t.params;
    return out;
}

// Expects the translation of the view's query and gives the view's columns: the types of the
// query, under the names listed in the statement if there are any.
std::vector<ColumnInfo> viewColumns(const CreateViewStmt& v, const Translation& t)
{
    if (!t.params.isEmpty())
        TranslatorImpl::fail(v.pos, "ORA-01027", QStringLiteral("bind variables not allowed for data definition operations"));
    std::vector<ColumnInfo> columns = t.columns;
    if (!v.columns.isEmpty()) {
        if (v.columns.size() != int(t.columns.size()))
            TranslatorImpl::fail(v.pos, "ORA-01730", QStringLiteral("invalid number of column names specified"));
        for (size_t k = 0; k < columns.size(); ++k) columns[k].name = v.columns[int(k)];
    }
    // Checked after the renaming, so a query with two columns called ID is accepted when the
    // view's own list gives them different names.
    for (size_t a = 0; a < columns.size(); ++a)
        for (size_t b = a + 1; b < columns.size(); ++b)
            if (columns[a].name == columns[b].name)
                TranslatorImpl::fail(v.pos, "ORA-00957", QStringLiteral("duplicate column name %1").arg(columns[a].name));
    return columns;
}

QString translateDefault(const Expr& expression, Environment& env)
{
    TranslatorImpl t(env, nullptr);
    // Must be set before the expression is translated: it keeps oncePerStatement from wrapping
    // SYSDATE or USER in a subquery, which PostgreSQL does not accept in a DEFAULT.
    t.inDefault = true;
    Scope scope;
    Emitted e = t.expr(expression, scope);
    // Binds show up in params during translation, so the check can come only afterwards. A DEFAULT
    // is stored with the table, and no values could be supplied when it is used later.
    if (!t.params.isEmpty())
        TranslatorImpl::fail(expression.pos, "ORA-01008", QStringLiteral("a DEFAULT cannot use bind variables"));
    return e.sql;
}

}  // namespace erp::erpdb::sql
