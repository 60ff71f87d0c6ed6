#pragma once
// The translator's working state, shared by its source files (expressions, calls, FROM lists
// with the (+) outer join, DML). Internal to the engine.

#include "bind_folding.h"
#include "translator.h"
#include "platform/erpdb/routines.h"

#include <QHash>
#include <cstdint>

namespace erp::erpdb::sql {

struct Source {
    QString alias;        // the name the SQL refers to it by (emitted quoted)
    QString objectName;   // "SCHEMA.NAME" for a table or view; empty for a sub-query
    QString bareName;     // "NAME"
    bool hasAlias = false;
    bool isDual = false;
    bool temporary = false;  // a global temporary table: each session its own rows
    QString subquerySql;  // a sub-query's SQLite text
    std::vector<ColumnInfo> columns;
    // Each column's reference in SQL ("alias"."COLUMN"), made at its first use: statements name
    // the same columns again and again.
    mutable std::vector<QString> columnSql;
};

struct Scope {
    std::vector<Source> sources;
    Scope* parent = nullptr;
    // ORDER BY of a simple query may name the select list's columns.
    const std::vector<ColumnInfo>* outputs = nullptr;
    bool rownumAllowed = false;  // ROWNUM in a select list
};

// A predicate settled by the bound values: its truth in Oracle's three-valued logic.
enum class Truth : std::int8_t { Open, False, True, Unknown };

struct Emitted {
    Emitted() = default;
    Emitted(QString sql_, ColumnInfo type_) : sql(std::move(sql_)), type(std::move(type_)) {}

    QString sql;
    ColumnInfo type;
    Truth truth = Truth::Open;  // not Open: sql is the constant 0, 1 or NULL
    QString column;             // a plain column reference: its SQL (sql may add a unary +)
    QString relation;           // a plain column reference to a table or view: its name
    QString relationColumn;     // ... and the column's
    bool chosen = false;        // the branch a DECODE, CASE or NVL settled on by the binds
    bool literal = false;       // a text literal: its sql is the quoted text
    // The same for every row of the statement, and asking the session (SYSDATE, USER): on the
    // server such a value is computed once per statement (an uncorrelated sub-select).
    bool statementConstant = false;
};

// The translations of a call's arguments: short-lived, so kept in the node pool.
using EmittedList = std::vector<Emitted, NodeAllocator<Emitted>>;

struct EmittedQuery {
    QString sql;
    std::vector<ColumnInfo> columns;
};

class TranslatorImpl {
public:
    TranslatorImpl(Environment& env, const VariableScope* variables, const BindFacts* facts = nullptr)
        : env_(env), vars_(variables), facts_(facts), server_(env.dialect() == Dialect::PostgreSQL)
    {
    }

    EmittedQuery query(const Query& q, Scope* parent);
    Emitted expr(const Expr& e, Scope& scope);
    // A condition whose row passes only when it is true (WHERE, HAVING): an unknown settled
    // predicate counts as false there.
    Emitted condition(const Expr& e, Scope& scope);
    Emitted call(const Expr& e, Scope& scope);
    // The server's functions are typed: each argument converted to its kind (see kSimple).
    QString typedArguments(const EmittedList& args, const char* kinds);
    // What a fold point decides, as SQL giving the decision's number (see bind_folding.h).
    QString decision(const Expr& e, FoldKind kind, Scope& scope);
    QString param(const QString& bindName);
    Translation dml(const Statement& st);
    // A table or view as the FROM clause or a DML statement names it: one quoted name on
    // SQLite ("S.T"), schema and name on the server ("S"."T").
    QString relationSql(const QString& qualified, bool temporary = false) const;
    QString sourceSql(const Source& source) const;
    // The call of one of the ERP's routines.
    QString routineCall(const Routine& routine, const QString& arguments) const;
    // Date arithmetic: the embedded engine keeps dates as day counts, the server as timestamps.
    Emitted dateArithmetic(const QString& op, const Emitted& a, const Emitted& b, const ColumnInfo& type);
    bool server() const { return server_; }
    // On the server, a value the same for every row is computed once for the statement.
    Emitted oncePerStatement(Emitted e) const;
    Emitted onceIfConstant(const EmittedList& args, Emitted call) const;
    bool inDefault = false;  // a column DEFAULT: no sub-selects there

    QStringList params;

    [[noreturn]] static void fail(const Pos& pos, const char* code, const QString& text);

private:
    friend class FromPlanner;
    QString select(const Select& s, Scope& scope, std::vector<ColumnInfo>& columns,
                   const std::vector<OrderItem>* orderBy, QString* orderSql);
    void addSources(const Select& s, Scope& scope);
    QString fromClause(const Select& s, Scope& scope, std::vector<const Expr*>& whereRest);
    Emitted name(const Expr& e, Scope& scope);
    std::optional<Emitted> column(const QStringList& parts, Scope& scope, const Pos& pos);
    QString orderItems(const std::vector<OrderItem>& items, Scope& scope, bool compound,
                       const std::vector<ColumnInfo>* outputs);
    Emitted plain(const Expr& e, Scope& scope);
    Emitted compare(const QString& op, Emitted a, Emitted b);
    // A text literal compared with a CHAR(n) value compares blank-padded, as Oracle compares
    // two fixed-length texts: the literal is padded to n.
    static void padToFixedChar(Emitted& literal, const Emitted& other);
    // AND / OR, simplified in three-valued logic when an operand is settled.
    Emitted logic(const QString& op, Emitted a, Emitted b);
    // The decision of a fold point when the translation is specialised for bind values.
    std::optional<int> decided(const Expr& e) const;
    // The branch a DECODE, CASE or NVL settled on (nullptr: none, the value is NULL), typed as
    // the whole expression.
    Emitted pick(const Expr* branch, Emitted value, const ColumnInfo& type);
    struct DecodeParts {
        QString subject;                  // converted to the first search value's type
        QStringList searches;             // converted likewise
        EmittedList results;     // empty unless asked for
        std::optional<Emitted> otherwise;
        ColumnInfo type;
    };
    DecodeParts decodeParts(const Expr& e, Scope& scope, bool withResults);
    Emitted decode(const Expr& e, Scope& scope);
    Emitted concat(const Expr& e, Scope& scope);
    void flattenConcat(const Expr& e, std::vector<const Expr*>& out);
    QString asNumber(const Emitted& e);
    QString asText(const Emitted& e);
    Emitted subqueryValue(const Query& q, Scope& scope, const Pos& pos);
    std::optional<qint64> rownumLimit(const Expr& e);

    Environment& env_;
    const VariableScope* vars_;
    const BindFacts* facts_;
    QHash<QString, int> paramIndex_;
    bool aggregateSeen_ = false;
    const bool server_;
};

bool isAggregateName(const QString& name);
// The SQL constant of a settled predicate: 0, 1 or NULL.
Emitted truthConstant(Truth truth);
bool containsRownum(const Expr& e);
bool containsOuterMark(const Expr& e);
ColumnInfo numberType();
ColumnInfo textType(int length = 0);
ColumnInfo dateType();
bool isTextual(DbType t);
QString quoteLiteral(const QString& text);

}  // namespace erp::erpdb::sql
