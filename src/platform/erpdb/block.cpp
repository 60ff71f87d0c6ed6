/*
 * Interprets a parsed PL/SQL block in two passes over the same tree. The constructor gives
 * variables and loop fields numbered slots, resolves names to them and compiles the SQL and
 * expressions, filing the results under the addresses of tree nodes. run() then walks the tree,
 * finds those results by the same addresses and moves values between slots and SQL. Expressions,
 * conditions and queries go through rows(), whose lookup serves "$n" from slot n and other names
 * from the caller's binds. Errors leave as exceptions, and run() undoes the block's work.
 */
#include "block.h"

#include "engine_error.h"
#include "platform/erpdb/routines.h"
#include "sql/oracle_format.h"

namespace erp::erpdb {

using sql::PlStmt;

// Names visible at one point of the block: variables and cursor-loop records.
class BlockRunner::Scope : public sql::VariableScope {
public:
    explicit Scope(Scope* parent, BlockRunner& runner) : parent_(parent), runner_(runner) {}

    void add(const QString& name, int slot) { names_.insert(name, slot); }
    // Searches from the innermost scope outwards, so an inner declaration hides an outer one of
    // the same name. A loop field is stored under its joined name, such as "R.ID". The result is
    // -1 when no scope has the name.
    int slotOf(const QStringList& parts) const
    {
        const QString key = parts.join(QLatin1Char('.'));
        for (const Scope* s = this; s; s = s->parent_) {
            auto it = s->names_.find(key);
            if (it != s->names_.end()) return *it;
        }
        return -1;
    }
    std::optional<sql::VariableRef> find(const QStringList& parts) const override
    {
        const int slot = slotOf(parts);
        if (slot < 0) return std::nullopt;
        // The variable in slot 3 appears in the translated SQL as parameter "$3". The dollar sign
        // is what the lookups at run time use to tell it from a host bind.
        return sql::VariableRef{QLatin1Char('$') + QString::number(slot), runner_.slots_[size_t(slot)].type};
    }

private:
    Scope* parent_;
    BlockRunner& runner_;
    QHash<QString, int> names_;
};

namespace {

[[noreturn]] void fail(const sql::Pos& pos, const char* code, const QString& text)
{
    throw EngineError(QLatin1String(code), text, pos.line, pos.column);
}

}  // namespace

// The tree is held by reference and its node addresses are the keys of the compiled maps, so the
// block must outlive the runner and must not be moved or changed.
BlockRunner::BlockRunner(StatementHost& session, const sql::Block& block) : s_(session), block_(block)
{
    compileBlock(block, nullptr);
}

void BlockRunner::compileBlock(const sql::Block& block, Scope* parent)
{
    // The scope lives only while this block is compiled; afterwards slot numbers are enough. Slots
    // are not reused, so variables of the same name in different blocks stay apart.
    Scope scope(parent, *this);
    for (const sql::VarDecl& d : block.declarations) {
        const int slot = int(slots_.size());
        slots_.push_back(Slot{d.type.info, Variant()});
        // The initial value is compiled before the name is added. In an inner block, x NUMBER := x
        // + 1 therefore reads the outer x.
        if (d.init) compiled_[&d] = compileExpressions({d.init.get()}, scope, false);
        scope.add(d.name, slot);
        targets_[&d] = {slot};
    }
    compileBody(block.body, scope);
}

void BlockRunner::compileBody(const sql::PlBody& body, Scope& scope)
{
    for (const PlStmt& s : body) compileStatement(s, scope);
}

std::shared_ptr<CompiledStatement> BlockRunner::compileExpressions(std::vector<const sql::Expr*> exprs, Scope& scope, bool condition)
{
    return s_.compile(sql::translateExpressions(exprs, s_.environment(), &scope, condition));
}

// Resolves the statement's names and files what runStatement() will need under its address. Errors
// found here come out of the constructor, before any statement has run.
void BlockRunner::compileStatement(const PlStmt& s, Scope& scope)
{
    switch (s.kind) {
    case PlStmt::Kind::Null:
    case PlStmt::Kind::Commit:
    case PlStmt::Kind::Rollback: return;
    case PlStmt::Kind::Assign: {
        const int slot = scope.slotOf({s.target});
        if (slot < 0) fail(s.pos, "ORA-06550", QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(s.target));
        targets_[&s] = {slot};
        compiled_[&s] = compileExpressions({s.expr.get()}, scope, false);
        return;
    }
    case PlStmt::Kind::Call: {
        const QString name = s.expr->parts.join(QLatin1Char('.'));
        std::vector<const sql::Expr*> args;
        for (const auto& a : s.expr->args) args.push_back(a.get());
        // This call and DBMS_OUTPUT.PUT_LINE are handled by name and get no entry in procedures_.
        // Their arguments are still compiled and evaluated, so an error inside a PUT_LINE argument
        // is raised.
        if (name == QLatin1String("RAISE_APPLICATION_ERROR")) {
            if (args.size() != 2) fail(s.pos, "ORA-06550", QStringLiteral("PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'"));
        } else if (name == QLatin1String("DBMS_OUTPUT.PUT_LINE")) {
            // Output goes nowhere, as with an unread buffer.
        } else {
            const Routine* r = RoutineRegistry::instance().find(name);
            if (!r) fail(s.pos, "ORA-06550", QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
            if (r->isFunction) fail(s.pos, "ORA-06550", QStringLiteral("PLS-00221: '%1' is not a procedure or is undefined").arg(name));
            if (int(args.size()) < r->minArgs || int(args.size()) > r->maxArgs)
                fail(s.pos, "ORA-06550", QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'").arg(name));
            procedures_[&s] = r;
        }
        if (!args.empty()) compiled_[&s] = compileExpressions(args, scope, false);
        return;
    }
    case PlStmt::Kind::Sql: {
        sql::Translation t = sql::translateStatement(*s.sql, s_.environment(), &scope);
        // A query in a block must deliver its columns to INTO variables, while other statements
        // need no targets.
        if (const auto* q = std::get_if<std::unique_ptr<sql::Query>>(&s.sql->body)) {
            std::vector<int> dest;
            for (const QString& v : (*q)->selects.front().into) {
                const int slot = scope.slotOf({v});
                if (slot < 0) fail(s.pos, "ORA-06550", QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(v));
                dest.push_back(slot);
            }
            // Two columns into one variable is too many values; one column into two variables is
            // not enough. A query without INTO has no targets and fails the first test. Run time
            // relies on the counts being equal.
            if (dest.size() < t.columns.size()) fail(s.pos, "ORA-00913", QStringLiteral("too many values"));
            if (dest.size() > t.columns.size()) fail(s.pos, "ORA-00947", QStringLiteral("not enough values"));
            targets_[&s] = dest;
        }
        compiled_[&s] = s_.compile(std::move(t));
        return;
    }
    case PlStmt::Kind::If:
        for (const sql::IfBranch& b : s.branches) {
            // The key is the branch and not the statement, since one IF can have several
            // conditions.
            compiled_[&b] = compileExpressions({b.condition.get()}, scope, true);
            compileBody(b.body, scope);
        }
        if (s.hasElse) compileBody(s.elseBody, scope);
        return;
    case PlStmt::Kind::ForQuery: {
        // The loop's query is translated in the outer scope, so it cannot refer to its own record.
        // The body gets the inner scope, where the fields are visible.
        sql::Translation t = sql::translateQuery(*s.loopQuery, s_.environment(), &scope);
        Scope inner(&scope, *this);
        std::vector<int> fields;
        for (const ColumnInfo& c : t.columns) {
            const int slot = int(slots_.size());
            slots_.push_back(Slot{c, Variant()});
            // For loop variable R and column ID the field is entered as "R.ID", the form slotOf()
            // builds from the two parts.
            inner.add(s.loopVar + QLatin1Char('.') + c.name, slot);
            fields.push_back(slot);
        }
        targets_[&s] = fields;
        compiled_[&s] = s_.compile(std::move(t));
        compileBody(s.body, inner);
        return;
    }
    case PlStmt::Kind::Block: compileBlock(*s.block, &scope); return;
    }
}

qint64 BlockRunner::run(const BindLookup& hostBinds)
{
    // Kept in a member because the lookups call it while statements run.
    host_ = hostBinds;
    // beginBlock() sets this flag, and it must be passed on unchanged to whichever of failBlock()
    // and endBlock() ends the block.
    bool own = false;
    savepoint_ = s_.beginBlock(own);
    try {
        runBlock(block_);
    } catch (...) {
        // Undo what the block did since it began or since its last COMMIT.
        s_.failBlock(savepoint_, own);
        throw;
    }
    s_.endBlock(savepoint_, own);
    return lastCount_;
}

// Sets the variables on every entry, in declaration order, so a later initial value can read an
// earlier variable. One without an initial value is set back to null; otherwise a block inside a
// loop would see the value left by the previous pass.
void BlockRunner::runBlock(const sql::Block& block)
{
    for (const sql::VarDecl& d : block.declarations) {
        const int slot = targets_[&d].front();
        slots_[size_t(slot)].value = d.init ? convert(evaluate(&d).front(), slots_[size_t(slot)].type) : Variant();
    }
    runBody(block.body);
}

void BlockRunner::runBody(const sql::PlBody& body)
{
    for (const PlStmt& s : body) runStatement(s);
}

// Runs a compiled query and copies its rows out, so the cursor is gone before the caller goes on.
// A negative limit reads every row. The limit is tested before next(), so no row beyond it is
// fetched.
std::vector<std::vector<Variant>> BlockRunner::rows(const std::shared_ptr<CompiledStatement>& p, int limit)
{
    BindLookup lookup = [this](const QString& name) -> const Variant* {
        // The pointer goes straight into slots_. That vector grows only during compilation, so its
        // elements do not move while the block runs.
        if (name.startsWith(QLatin1Char('$'))) return &slots_[size_t(name.mid(1).toInt())].value;
        return host_(name);
    };
    auto cursor = s_.runCompiledQuery(p, lookup);
    std::vector<std::vector<Variant>> out;
    while ((limit < 0 || int(out.size()) < limit) && cursor->next()) {
        std::vector<Variant> row;
        for (size_t c = 0; c < cursor->columns().size(); ++c) row.push_back(cursor->value(int(c)));
        out.push_back(std::move(row));
    }
    return out;
}

// Computes the expressions filed under key and returns their values as one row. It relies on the
// translated query giving a row, because front() is taken without a test. A key with nothing
// compiled makes at() throw.
std::vector<Variant> BlockRunner::evaluate(const void* key)
{
    auto r = rows(compiled_.at(key), 1);
    return r.front();
}

// Fits a value to a variable's declared type on assignment; null passes unchanged. For a number,
// the text "12.5" becomes 12.5 and "abc" raises ORA-06502, while a date becomes its day count. A
// number assigned to a date is read as a day count.
Variant BlockRunner::convert(const Variant& v, const ColumnInfo& type) const
{
    if (v.isNull()) return v;
    switch (type.type) {
    case DbType::Number:
        if (v.type() == Variant::Type::Text) {
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            if (!ok) throw EngineError(QStringLiteral("ORA-06502"), QStringLiteral("PL/SQL: numeric or value error: character to number conversion error"));
            return Variant(d);
        }
        if (v.type() == Variant::Type::DateTime) return Variant(v.toDateTime().days);
        return v;
    case DbType::Date:
        if (v.isNumeric()) return Variant(TDateTime(v.toDouble()));
        return v;
    case DbType::Text:
    case DbType::FixedChar:
    case DbType::Clob: {
        if (v.isNumeric()) return Variant(sql::numberText(v.toDouble()));
        // A length of 0 means no limit. With length 3, "abc" fits and "abcd" raises the error.
        if (v.type() == Variant::Type::Text && type.length > 0 && v.toString().size() > type.length)
            throw EngineError(QStringLiteral("ORA-06502"), QStringLiteral("PL/SQL: numeric or value error: character string buffer too small"));
        return v;
    }
    default: return v;
    }
}

// Always throws. Codes from -20999 to -20000 are accepted, both ends included: -20001 with a text
// gives ORA-20001 and that text. A null code counts as 0 and so is out of range.
void BlockRunner::raiseApplicationError(const std::vector<Variant>& args, const sql::Pos& pos)
{
    const qint64 code = args[0].isNull() ? 0 : args[0].toInt();
    if (code > -20000 || code < -20999)
        fail(pos, "ORA-21000", QStringLiteral("error number argument to raise_application_error of %1 is out of range").arg(code));
    throw EngineError(QStringLiteral("ORA-%1").arg(-code, 5, 10, QLatin1Char('0')), args[1].toString());
}

void BlockRunner::runStatement(const PlStmt& s)
{
    switch (s.kind) {
    case PlStmt::Kind::Null: return;
    case PlStmt::Kind::Commit:
    case PlStmt::Kind::Rollback: {
        // The whole session's pending work ends here; a new transaction opens at once so that
        // the caller's later commit or rollback still has one. The block's savepoint opens again
        // so that a later error undoes only what follows.
        s_.commitInBlock(s.kind == PlStmt::Kind::Rollback, savepoint_);
        return;
    }
    case PlStmt::Kind::Assign: {
        const int slot = targets_[&s].front();
        slots_[size_t(slot)].value = convert(evaluate(&s).front(), slots_[size_t(slot)].type);
        return;
    }
    case PlStmt::Kind::Call: {
        std::vector<Variant> args;
        // A call without arguments has nothing compiled, and args stays empty.
        if (compiled_.count(&s)) args = evaluate(&s);
        const QString name = s.expr->parts.join(QLatin1Char('.'));
        if (name == QLatin1String("RAISE_APPLICATION_ERROR")) raiseApplicationError(args, s.pos);
        auto it = procedures_.find(&s);
        // DBMS_OUTPUT.PUT_LINE ends here, its argument evaluated and dropped.
        if (it == procedures_.end()) return;
        s_.callProcedure(*it->second, args);
        return;
    }
    case PlStmt::Kind::Sql: {
        const std::shared_ptr<CompiledStatement>& sp = compiled_.at(&s);
        CompiledStatement& p = *sp;
        if (p.translation.kind == sql::Translation::Kind::Query) {
            // Two rows are enough to tell one from many. Both row checks come before the first
            // assignment, so the variables keep their values when either fails.
            auto r = rows(sp, 2);
            if (r.empty()) throw EngineError(QStringLiteral("ORA-01403"), QStringLiteral("no data found"));
            if (r.size() > 1)
                throw EngineError(QStringLiteral("ORA-01422"), QStringLiteral("exact fetch returns more than requested number of rows"));
            const std::vector<int>& dest = targets_[&s];
            for (size_t k = 0; k < dest.size(); ++k)
                slots_[size_t(dest[k])].value = convert(r.front()[k], slots_[size_t(dest[k])].type);
            return;
        }
        BindLookup lookup = [this](const QString& name) -> const Variant* {
            if (name.startsWith(QLatin1Char('$'))) return &slots_[size_t(name.mid(1).toInt())].value;
            return host_(name);
        };
        // Each DML statement overwrites the count, in nested blocks too, so run() returns that of
        // the last one executed. SELECT INTO leaves it alone.
        lastCount_ = s_.runCompiledDml(p, lookup);
        return;
    }
    case PlStmt::Kind::If:
        for (const sql::IfBranch& b : s.branches) {
            const Variant v = evaluate(&b).front();
            // A null condition counts as not true and the next branch is tried. The first branch
            // that yields 1 runs, and later conditions are not evaluated.
            if (!v.isNull() && v.toInt() == 1) {
                runBody(b.body);
                return;
            }
        }
        if (s.hasElse) runBody(s.elseBody);
        return;
    case PlStmt::Kind::ForQuery: {
        // The cursor's rows are read in full before the body runs, so the body may change them.
        auto all = rows(compiled_.at(&s), -1);
        const std::vector<int>& fields = targets_[&s];
        for (const auto& row : all) {
            // No conversion is needed, as the slot took its type from this very column. The fields
            // are set again for each row, so changes the body makes to them do not carry over.
            for (size_t k = 0; k < fields.size(); ++k) slots_[size_t(fields[k])].value = row[k];
            runBody(s.body);
        }
        return;
    }
    // A nested block opens no savepoint of its own: an error in it leaves through run(), which
    // undoes the outer block's work as well.
    case PlStmt::Kind::Block: runBlock(*s.block); return;
    }
}

}  // namespace erp::erpdb
