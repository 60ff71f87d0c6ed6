#pragma once
// Syntax tree of the ERP's Oracle dialect: queries, DML, the DDL the schema needs, SET ROLE,
// GRANT and anonymous blocks. Built by the parser, read by the translator and the block
// interpreter. Identifiers are already folded (unquoted to upper case).

#include "node_pool.h"
#include "platform/erpdb/types.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <variant>
#include <vector>

namespace erp::erpdb::sql {

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr, NodeAllocator<ExprPtr>>;

struct Pos {
    int offset = 0;
    int line = 1;
    int column = 1;
};

enum class ExprKind {
    Number,       // text: the literal
    String,       // text: the value (never empty: '' parses as Null)
    Null,
    DateLiteral,  // DATE 'YYYY-MM-DD': text
    Bind,         // text: upper-case name
    Name,         // parts: identifier chain (column, variable, pseudo-column, routine, sequence)
    Star,         // the * argument of COUNT(*)
    Unary,        // text: "-", "+", "NOT"; args[0]
    Binary,       // text: operator ("+", "||", "AND", "=", "LIKE", ...); args[0], args[1] (, args[2] escape)
    IsNull,       // negated; args[0]
    Between,      // negated; args: value, low, high
    InList,       // negated; args[0] value, args[1..] list
    InQuery,      // negated; args[0] value; query
    Exists,       // query
    ScalarQuery,  // query
    Call,         // parts: function name; args; distinct; analytic/within-group clauses
    Case,         // hasOperand: args[0] operand; then WHEN/THEN pairs; hasElse: last arg
    Tuple,        // (a, b, ...)
    Cast,         // args[0]; castType
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    int nulls = 0;  // 0 as Oracle's default (last ascending, first descending), 1 first, 2 last
};

struct TypeSpec {
    QString name;  // NUMBER, VARCHAR2, ...
    ColumnInfo info;
};

struct Expr : PooledNode {
    ExprKind kind = ExprKind::Null;
    QString text;
    QStringList parts;
    ExprList args;
    std::unique_ptr<Query> query;
    bool negated = false;
    bool distinct = false;
    bool outerJoin = false;   // column followed by (+)
    bool hasOperand = false;  // CASE x WHEN ...
    bool hasElse = false;
    bool hasParens = false;   // a Call written with parentheses
    bool analytic = false;    // OVER (...)
    bool withinGroup = false; // LISTAGG ... WITHIN GROUP (ORDER BY ...)
    ExprList partitionBy;
    std::vector<OrderItem> orderBy;  // of OVER or WITHIN GROUP
    TypeSpec castType;
    Pos pos;
    int endOffset = 0;  // offset just past the expression's last token (column headings)
};

enum class JoinKind { Comma, Inner, Left, Right, Full, Cross };

struct TableRef {
    QStringList name;                // object name parts; empty for a sub-query
    std::unique_ptr<Query> subquery;
    QString alias;
    JoinKind join = JoinKind::Comma;  // how this item joins the items before it
    ExprPtr on;
    QStringList usingColumns;
    Pos pos;
};

struct SelectItem {
    ExprPtr expr;          // null for a star item
    QStringList starOf;    // for "T.*": the qualifier; for "*": empty with star = true
    bool star = false;
    QString alias;
    bool aliasQuoted = false;
    QString heading;       // Oracle's column heading for an unaliased expression other than a name
};

struct Select {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    ExprList groupBy;
    ExprPtr having;
    QStringList into;  // SELECT ... INTO inside blocks
    Pos pos;
};

struct Query : PooledNode {
    std::vector<Select> selects;  // more than one: a compound (UNION ...)
    QStringList setOps;            // "UNION", "UNION ALL", "MINUS", "INTERSECT"
    std::vector<OrderItem> orderBy;
    bool forUpdate = false;
    Pos pos;
};

struct InsertStmt {
    QStringList table;
    QString alias;
    QStringList columns;
    ExprList values;
    std::unique_ptr<Query> query;
    Pos tablePos;
};

struct Assignment {
    QStringList columns;      // one, or several with a sub-query
    ExprPtr value;
};

struct UpdateStmt {
    QStringList table;
    QString alias;
    std::vector<Assignment> sets;
    ExprPtr where;
    Pos tablePos;
};

struct DeleteStmt {
    QStringList table;
    QString alias;
    ExprPtr where;
    Pos tablePos;
};

struct ColumnDef {
    QString name;
    TypeSpec type;
    ExprPtr defaultValue;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
    QStringList references;       // table
    QStringList referencedColumns;
    QString onDelete;             // "CASCADE", "SET NULL" or empty (the parent may not go)
};

struct TableConstraint {
    enum class Kind { PrimaryKey, Unique, ForeignKey, Check } kind = Kind::PrimaryKey;
    QStringList columns;
    QStringList references;
    QStringList referencedColumns;
    QString onDelete;  // as ColumnDef::onDelete
    ExprPtr check;
};

struct CreateTableStmt {
    QStringList name;
    std::vector<ColumnDef> columns;
    std::vector<TableConstraint> constraints;
    bool temporary = false;
    bool deleteRowsOnCommit = true;  // a temporary table's ON COMMIT clause
    Pos pos;
};

struct CreateIndexStmt {
    QStringList name;
    QStringList table;
    QStringList columns;
    std::vector<bool> descending;
    bool unique = false;
    Pos pos;
};

struct CreateSequenceStmt {
    QStringList name;
    qint64 start = 1;
    qint64 increment = 1;
    Pos pos;
};

struct CreateViewStmt {
    QStringList name;
    bool orReplace = false;
    QStringList columns;
    std::unique_ptr<Query> query;
    Pos pos;
};

struct GrantStmt {
    QStringList privileges;
    QStringList object;
    QStringList grantees;
    Pos pos;
};

struct DropStmt {
    QString what;  // TABLE, VIEW, SEQUENCE, INDEX
    QStringList name;
    Pos pos;
};

struct SetRoleStmt {
    QString role;
    QString password;  // secret: never shown
};

struct TransactionStmt {
    bool commit = true;
};

struct Block;

struct VarDecl {
    QString name;
    TypeSpec type;
    ExprPtr init;
    Pos pos;
};

struct PlStmt;
using PlBody = std::vector<PlStmt>;

struct IfBranch {
    ExprPtr condition;
    PlBody body;
};

struct Statement;

struct PlStmt {
    enum class Kind { Null, Assign, Call, Sql, If, ForQuery, Commit, Rollback, Block } kind = Kind::Null;
    QString target;                   // Assign: variable
    ExprPtr expr;                     // Assign: value; Call: the call (Name or Call node)
    std::unique_ptr<Statement> sql;   // Sql: SELECT INTO, INSERT, UPDATE, DELETE
    std::vector<IfBranch> branches;   // If
    PlBody elseBody;
    bool hasElse = false;
    QString loopVar;                  // ForQuery
    std::unique_ptr<Query> loopQuery;
    PlBody body;
    std::unique_ptr<Block> block;
    Pos pos;
};

struct Block {
    std::vector<VarDecl> declarations;
    PlBody body;
};

using StatementBody =
    std::variant<std::monostate, std::unique_ptr<Query>, InsertStmt, UpdateStmt, DeleteStmt,
                 CreateTableStmt, CreateIndexStmt, CreateSequenceStmt, CreateViewStmt, GrantStmt,
                 DropStmt, SetRoleStmt, TransactionStmt, std::unique_ptr<Block>>;

struct Statement {
    StatementBody body;
};

}  // namespace erp::erpdb::sql
