#pragma once
// Translator: a parsed statement of the ERP's Oracle dialect into one SQLite statement, with the
// Oracle types and names of its result columns and the bind names of its parameters. Name
// resolution, privileges and column types come from the Environment (the session and its
// catalog); a block's variables come from a VariableScope. A construct with no faithful SQLite
// form is refused with an EngineError that carries its position; nothing is half-translated.

#include "ast.h"
#include "platform/erpdb/catalog.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <optional>

namespace erp::erpdb::sql {

// The engine a translation is written for: the embedded one (SQLite) or the server
// (PostgreSQL). Both get the same statement; only the emitted text differs.
enum class Dialect { SQLite, PostgreSQL };

class Environment {
public:
    virtual ~Environment() = default;
    virtual Dialect dialect() const { return Dialect::SQLite; }
    virtual QString currentSchema() const = 0;
    // A table or view the session may read; nullptr when it does not exist or is not visible.
    virtual const ObjectInfo* relation(const QString& qualifiedName) = 0;
    // A sequence the session may use; nullptr when missing or not visible.
    virtual const ObjectInfo* sequence(const QString& qualifiedName) = 0;
    // Whether the session holds privilege ("INSERT", "UPDATE", "DELETE") on a visible object.
    virtual bool mayWrite(const ObjectInfo& object, const QString& privilege) = 0;
    // Whether a column of a visible table or view can hold no null; false when it cannot be
    // told. Where nulls go in an ordering then does not matter.
    virtual bool neverNull(const QString& relation, const QString& column)
    {
        (void)relation;
        (void)column;
        return false;
    }
};

struct VariableRef {
    QString bindName;  // internal bind name, starts with '$'
    ColumnInfo type;
};

class VariableScope {
public:
    virtual ~VariableScope() = default;
    // parts: a variable name, or record and field of a cursor loop.
    virtual std::optional<VariableRef> find(const QStringList& parts) const = 0;
};

struct Translation {
    enum class Kind { Query, Insert, Update, Delete };
    Kind kind = Kind::Query;
    QByteArray sql;
    std::vector<ColumnInfo> columns;  // Query: the result columns
    QStringList params;               // parameter k+1 (?k+1 or $k+1) takes bind params[k]
    QString table;                    // DML: the qualified target
};

// The decisions of a statement's fold points for one set of bind values (bind_folding.h):
// the point's node and what it settled on.
using BindFacts = QHash<const Expr*, int>;

// Whether translateStatement takes the statement: a query, INSERT, UPDATE or DELETE.
bool isTranslatable(const Statement& statement);

// A query, INSERT, UPDATE or DELETE statement. A SELECT with INTO (in blocks) is translated
// without its INTO clause. With facts, the statement is specialised for the bind values that
// gave them: valid only for binds that give the same decisions.
Translation translateStatement(const Statement& statement, Environment& env,
                               const VariableScope* variables = nullptr, const BindFacts* facts = nullptr);
Translation translateQuery(const Query& query, Environment& env,
                           const VariableScope* variables = nullptr, const BindFacts* facts = nullptr);
// "SELECT e1, e2, ..." without FROM: how blocks evaluate expressions and conditions.
// Conditions (predicates) are turned into 1 / 0 / NULL.
Translation translateExpressions(const std::vector<const Expr*>& expressions, Environment& env,
                                 const VariableScope* variables, bool asCondition = false);
// The columns of a view made of this translated query: named by the view's column list when it
// has one; ORA-01027 (binds), ORA-01730 (a list of another length), ORA-00957 (a name twice).
std::vector<ColumnInfo> viewColumns(const CreateViewStmt& view, const Translation& query);

// A column DEFAULT: a constant expression in SQLite's form (no binds, no columns).
QString translateDefault(const Expr& expression, Environment& env);

// The qualified upper-case name of an object written as parts, in the given default schema.
QString qualifiedName(const QStringList& parts, const QString& defaultSchema);
QString quoteIdentifier(const QString& name);

}  // namespace erp::erpdb::sql
