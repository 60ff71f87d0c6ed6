#pragma once
// The translator's working state, shared by its source files (expressions, calls, FROM lists
// with the (+) outer join, DML). Internal to the engine.

#include "translator.h"

#include <QHash>

namespace erp::erpdb::sql {

struct Source {
    QString alias;        // the name the SQL refers to it by (emitted quoted)
    QString objectName;   // "SCHEMA.NAME" for a table or view; empty for a sub-query
    QString bareName;     // "NAME"
    bool hasAlias = false;
    bool isDual = false;
    QString subquerySql;  // a sub-query's SQLite text
    std::vector<ColumnInfo> columns;
};

struct Scope {
    std::vector<Source> sources;
    Scope* parent = nullptr;
    // ORDER BY of a simple query may name the select list's columns.
    const std::vector<ColumnInfo>* outputs = nullptr;
    bool rownumAllowed = false;  // ROWNUM in a select list
};

struct Emitted {
    QString sql;
    ColumnInfo type;
};

struct EmittedQuery {
    QString sql;
    std::vector<ColumnInfo> columns;
};

class TranslatorImpl {
public:
    TranslatorImpl(Environment& env, const VariableScope* variables) : env_(env), vars_(variables) {}

    EmittedQuery query(const Query& q, Scope* parent);
    Emitted expr(const Expr& e, Scope& scope);
    Emitted call(const Expr& e, Scope& scope);
    QString param(const QString& bindName);
    Translation dml(const Statement& st);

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
    Emitted compare(const QString& op, Emitted a, Emitted b);
    Emitted decode(const Expr& e, Scope& scope);
    Emitted concat(const Expr& e, Scope& scope);
    void flattenConcat(const Expr& e, std::vector<const Expr*>& out);
    QString asNumber(const Emitted& e);
    QString asText(const Emitted& e);
    Emitted subqueryValue(const Query& q, Scope& scope, const Pos& pos);
    std::optional<qint64> rownumLimit(const Expr& e);

    Environment& env_;
    const VariableScope* vars_;
    QHash<QString, int> paramIndex_;
    bool aggregateSeen_ = false;
};

bool isAggregateName(const QString& name);
bool containsRownum(const Expr& e);
bool containsOuterMark(const Expr& e);
ColumnInfo numberType();
ColumnInfo textType(int length = 0);
ColumnInfo dateType();
bool isTextual(DbType t);

}  // namespace erp::erpdb::sql
