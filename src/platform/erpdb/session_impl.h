#pragma once
// SessionImpl: the working state behind a Session: its SQLite connection, the catalog, caches of
// translations and prepared statements, the enabled roles, package state and the statement clock.
// It is the translator's Environment and the SQL functions' host. Internal to the engine.

#include "catalog.h"
#include "session.h"
#include "sql/ast.h"
#include "sql/sql_functions.h"
#include "sql/translator.h"
#include "sqlite_handle.h"
#include "statement_host.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace erp {
class DatabaseWait;
}

namespace erp::erpdb {

class BoundPlans;

// A translated statement with its prepared SQLite statement, cached per session.
struct Prepared : CompiledStatement {
    StatementHandle statement;
    bool busy = false;
    std::shared_ptr<BoundPlans> plans;  // a query that is planned again with its bind values
};

class SessionImpl : public sql::Environment, public sql::FunctionHost, public StatementHost {
public:
    SessionImpl(ConnectionHandle db, QString path, QString user, bool administrator);
    ~SessionImpl() override;

    sqlite3* db() const { return db_.get(); }
    Catalog& catalog() { return catalog_; }
    Session* owner = nullptr;

    // --- statements ------------------------------------------------------------------------
    qint64 execute(const QString& text, const BindList& binds);
    std::unique_ptr<Cursor> open(const QString& text, const BindList& binds);
    // SQLite's plan (EXPLAIN QUERY PLAN, one line per step) of a query run with these binds.
    QStringList queryPlan(const QString& text, const BindList& binds);
    // Queries are planned again with their bind values (bound_plans.h); off, they run as
    // translated once. Tests compare the two.
    bool bindPlanning = true;

    // A cached translation of a query or DML text (nullptr for other statements).
    std::shared_ptr<Prepared> prepared(const QString& text);
    // The statement a query text runs as with these binds.
    std::shared_ptr<Prepared> planned(const QString& text, const BindLookup& lookup);
    std::shared_ptr<Prepared> prepare(sql::Translation translation);
    // Binds and runs a DML translation; returns the rows it changed.
    qint64 runDml(Prepared& p, const BindLookup& lookup);
    // Binds a query and returns a cursor over it.
    std::unique_ptr<Cursor> runQuery(std::shared_ptr<Prepared> p, const BindLookup& lookup);

    // --- transactions ------------------------------------------------------------------------
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return explicit_; }
    // A block's COMMIT / ROLLBACK: ends the work and opens a new transaction at once when one is
    // to stay open (the caller's explicit one, or the block's own).
    void commitInsideBlock(bool rollback);
    void afterCommit();
    void ensureTransaction(bool& own);

    // --- session state -----------------------------------------------------------------------
    const QString user;
    const QString path;
    const bool administrator;
    QStringList roles;
    QHash<QString, Variant> package;
    QString clientInfo;  // what the client said of itself at the logon

    void setRole(const QString& role, const QString& password);
    TDateTime sysdate();
    void refreshCatalog();  // drops caches when the catalog changed
    void clearCaches();

    // Statement nesting: the clock is fixed by the outermost statement.
    class StatementScope {
    public:
        explicit StatementScope(SessionImpl& s);
        ~StatementScope();
        StatementScope(const StatementScope&) = delete;
        StatementScope& operator=(const StatementScope&) = delete;

    private:
        SessionImpl& s_;
    };
    int depth = 0;
    int savepointCounter = 0;

    // A call of the session's user (a statement, a cursor's step, a commit): while it runs, a
    // long statement and a lock another process holds are waited for as long as the statement
    // timeout allows, the user told (DatabaseWait) and free to stop waiting.
    class WaitScope {
    public:
        explicit WaitScope(SessionImpl& s);
        ~WaitScope();
        WaitScope(const WaitScope&) = delete;
        WaitScope& operator=(const WaitScope&) = delete;

    private:
        SessionImpl& s_;
        bool outer_;
    };
    void setStatementTimeout(int milliseconds) { statementTimeoutMs_ = milliseconds; }

    // Rethrows an error a SQL function kept, else the SQLite error.
    [[noreturn]] void raise(int rc, SqlAction action = SqlAction::Other);

    // --- sql::Environment --------------------------------------------------------------------
    QString currentSchema() const override { return user; }
    const ObjectInfo* relation(const QString& name) override;
    bool neverNull(const QString& relation, const QString& column) override;
    const ObjectInfo* sequence(const QString& name) override;
    bool mayWrite(const ObjectInfo& object, const QString& privilege) override;

    // --- sql::FunctionHost -------------------------------------------------------------------
    double statementClock() override;
    QString userName() const override { return user; }
    qint64 nextValue(const QString& sequence) override;
    qint64 currentValue(const QString& sequence) override;
    Variant callFunction(const Routine& routine, const Args& args) override;
    Variant packageValue(const QString& name) const override { return package.value(name); }
    QString clientInformation() const override { return clientInfo; }
    void keepError(std::exception_ptr error) override { pendingError_ = error; }

    void bind(sqlite3_stmt* st, const QStringList& params, const BindLookup& lookup);

    // --- StatementHost -----------------------------------------------------------------------
    sql::Environment& environment() override { return *this; }
    std::shared_ptr<CompiledStatement> compile(sql::Translation translation) override { return prepare(std::move(translation)); }
    std::unique_ptr<Cursor> runCompiledQuery(const std::shared_ptr<CompiledStatement>& statement,
                                             const BindLookup& lookup) override
    {
        return runQuery(std::static_pointer_cast<Prepared>(statement), lookup);
    }
    qint64 runCompiledDml(CompiledStatement& statement, const BindLookup& lookup) override
    {
        return runDml(static_cast<Prepared&>(statement), lookup);
    }
    void callProcedure(const Routine& routine, const Args& args) override { routine.procedure(*owner, args); }
    QByteArray beginBlock(bool& own) override;
    void endBlock(const QByteArray& savepoint, bool own) override;
    void failBlock(const QByteArray& savepoint, bool own) override;
    void commitInBlock(bool rollback, const QByteArray& savepoint) override;

private:
    const ObjectInfo* lookup(const QString& name);
    bool visible(const ObjectInfo& object);
    void ensureTemporary(const ObjectInfo& object);
    qint64 executeParsed(const QString& text, sql::Statement& statement, const BindList& binds);
    static int onProgress(void* self);
    static int onBusy(void* self, int count);
    // Whether the call goes on waiting, elapsedMs after it began (the user asked, the timeout
    // applied).
    bool keepWaiting(qint64 elapsedMs);
    // The failure of a call that was cut (the user cancelled, the timeout passed), else rc's.
    EngineError failure(int rc);

    ConnectionHandle db_;
    Catalog catalog_;
    StatementHandle versionStatement_;
    qint64 catalogVersion_ = -1;
    QHash<QString, std::shared_ptr<Prepared>> cache_;
    QHash<QString, std::shared_ptr<ObjectInfo>> objects_;  // null entries: known missing
    QHash<QString, bool> neverNull_;                        // by "relation.column"
    QHash<QString, bool> visibility_;
    QSet<QString> temporaries_;
    QStringList deleteOnCommit_;
    QHash<QString, qint64> currval_;
    std::optional<double> clock_;
    std::exception_ptr pendingError_;
    bool explicit_ = false;
    enum class Cut { None, Cancelled, TimedOut };
    Cut cut_ = Cut::None;
    bool timing_ = false;  // a call is running
    QElapsedTimer started_;  // when the running call began
    QElapsedTimer busySince_;  // when the current wait for a lock began
    int statementTimeoutMs_ = 0;  // 0: the engine's default
    std::unique_ptr<DatabaseWait> wait_;
};


class TextShare;

// The value of column c of the current row of st, typed as the column says; texts shared
// through texts when given.
Variant columnValue(sqlite3_stmt* st, int c, const ColumnInfo& column, TextShare* texts = nullptr);
// The same value handed to a sink: numbers and text as the database holds them, without a
// Variant on the way.
void columnInto(sqlite3_stmt* st, int c, const ColumnInfo& column, RowSink& sink);

}  // namespace erp::erpdb
