#pragma once
// BlockRunner: the interpreter of anonymous blocks. The whole block is translated before any of
// it runs (a block is refused as a whole, never half run); then each statement runs in SQLite
// with the block's variables bound. The block is atomic: an error undoes what it did since it
// began (or since its last COMMIT), through a savepoint.

#include "statement_host.h"
#include "sql/ast.h"

#include <map>

namespace erp::erpdb {

class BlockRunner {
public:
    BlockRunner(StatementHost& session, const sql::Block& block);

    // Runs the block with the caller's binds; returns the rows the last DML statement changed.
    qint64 run(const BindLookup& hostBinds);

private:
    struct Slot {
        ColumnInfo type;
        Variant value;
    };
    class Scope;

    void compileBlock(const sql::Block& block, Scope* parent);
    void compileBody(const sql::PlBody& body, Scope& scope);
    void compileStatement(const sql::PlStmt& s, Scope& scope);
    std::shared_ptr<CompiledStatement> compileExpressions(std::vector<const sql::Expr*> exprs, Scope& scope, bool condition);

    void runBlock(const sql::Block& block);
    void runBody(const sql::PlBody& body);
    void runStatement(const sql::PlStmt& s);
    std::vector<Variant> evaluate(const void* key);
    std::vector<std::vector<Variant>> rows(const std::shared_ptr<CompiledStatement>& p, int limit);
    Variant convert(const Variant& v, const ColumnInfo& type) const;
    void raiseApplicationError(const std::vector<Variant>& args, const sql::Pos& pos);

    StatementHost& s_;
    const sql::Block& block_;
    std::vector<Slot> slots_;
    std::map<const void*, std::shared_ptr<CompiledStatement>> compiled_;
    std::map<const void*, std::vector<int>> targets_;    // assignment, SELECT INTO, loop fields
    std::map<const void*, const Routine*> procedures_;
    BindLookup host_;
    qint64 lastCount_ = 0;
    QByteArray savepoint_;
};

}  // namespace erp::erpdb
