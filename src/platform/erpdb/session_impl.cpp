/*
 * Runs Oracle-dialect statements on a SQLite connection: a text is parsed, translated, prepared,
 * cached under that text, bound and stepped. The entry points open a WaitScope, which times the
 * wait, and a StatementScope, which at the outermost level renews the statement's clock and drops
 * the caches when the catalog version has changed. SQLite's progress and busy handlers ask
 * keepWaiting() whether to go on; its verdict stays in cut_, from which raise() and failure()
 * choose the Oracle error. Cached statements are shared through a busy flag, and transactions
 * follow SQLite's own autocommit state.
 */
#include "session_impl.h"
#include "block.h"
#include "bound_plans.h"
#include "column_nullability.h"
#include "platform/data/database_wait.h"
#include "platform/data/driver.h"
#include "settings.h"
#include "text_share.h"
#include "ddl.h"
#include "sql/oracle_format.h"
#include "sql/parser.h"

#include <QDateTime>
#include <QThread>

namespace erp::erpdb {
namespace {

// Reads one running query. It shares ownership of the Prepared, so clearing the cache under an
// open cursor does not finalise the statement being read. The cursor must go before its session,
// which it holds by reference and whose connection the statement belongs to.
class SqliteCursor : public Cursor {
public:
    SqliteCursor(SessionImpl& session, std::shared_ptr<Prepared> prepared, StatementHandle own)
        : session_(session), prepared_(std::move(prepared)), own_(std::move(own)),
          texts_(prepared_->translation.columns.size())
    {
        st_ = own_ ? own_.get() : prepared_->statement.get();
    }
    // Resetting and unbinding make the cached statement fit for its next run. The busy flag is
    // lowered only by the cursor that reads the shared statement; with a statement of its own, the
    // flag belongs to another reader.
    ~SqliteCursor() override
    {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        if (!own_) prepared_->busy = false;
    }
    const std::vector<ColumnInfo>& columns() const override { return prepared_->translation.columns; }
    bool next() override
    {
        // Without this a call after the end would step the reset statement again and run the query
        // from its first row.
        if (done_) return false;
        // When no outer scope is timing, each fetch gets a fresh clock, so the time the reader
        // spends between rows does not count towards the timeout.
        SessionImpl::WaitScope waiting(session_);
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        done_ = true;
        if (rc == SQLITE_DONE) {
            sqlite3_reset(st_);  // ends the read transaction now, not when the cursor goes
            return false;
        }
        // raise() throws in every case, so no return follows. done_ is already set, and a later
        // next() gives false.
        session_.raise(rc);
    }
    Variant value(int column) const override
    {
        return columnValue(st_, column, prepared_->translation.columns[size_t(column)], &texts_);
    }
    void readRow(RowSink& sink) const override
    {
        const std::vector<ColumnInfo>& columns = prepared_->translation.columns;
        for (int c = 0; c < int(columns.size()); ++c)
            columnInto(st_, c, columns[size_t(c)], sink);
    }

private:
    SessionImpl& session_;
    std::shared_ptr<Prepared> prepared_;
    // Set only when the shared statement was busy at opening; st_ then points here, else into
    // prepared_.
    StatementHandle own_;
    sqlite3_stmt* st_ = nullptr;
    bool done_ = false;
    mutable TextShare texts_;
};

// Binds one value at position k, counted from 1 as SQLite does. Dates go in as their number of
// days, the form columnValue() turns back into a date. Text and bytes are bound with
// SQLITE_TRANSIENT, which makes SQLite copy them, because the local array is gone before the
// statement is stepped.
void bindVariant(sqlite3_stmt* st, int k, const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Null:
    case Variant::Type::Empty: sqlite3_bind_null(st, k); return;
    case Variant::Type::Bool:
    case Variant::Type::Int8:
    case Variant::Type::Int16:
    case Variant::Type::Int32:
    case Variant::Type::Int64: sqlite3_bind_int64(st, k, v.toInt()); return;
    case Variant::Type::Double: sqlite3_bind_double(st, k, v.toDouble()); return;
    case Variant::Type::DateTime: sqlite3_bind_double(st, k, v.toDateTime().days); return;
    case Variant::Type::Text: {
        const QString s = v.toString();
        if (s.isEmpty()) {
            sqlite3_bind_null(st, k);  // Oracle's empty text is NULL
            return;
        }
        const QByteArray b = s.toUtf8();
        sqlite3_bind_text(st, k, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case Variant::Type::Bytes: {
        const QByteArray b = v.toBytes();
        sqlite3_bind_blob(st, k, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

}  // namespace

// Builds the look-up by name for a bind list. ":empresa" and "EMPRESA" both become the key
// EMPRESA, and of two binds with one key the later wins. The index holds pointers into binds and
// the returned function refers to index, so both must outlive it. An unknown name gives a null
// pointer, which bind() turns into ORA-01008.
BindLookup hostBinds(const BindList& binds, QHash<QString, const Variant*>& index)
{
    for (const Bind& b : binds) {
        QString name = b.name.toUpper();
        if (name.startsWith(QLatin1Char(':'))) name.remove(0, 1);
        index.insert(name, &b.value);
    }
    return [&index](const QString& name) -> const Variant* { return index.value(name, nullptr); };
}

Variant columnValue(sqlite3_stmt* st, int c, const ColumnInfo& column, TextShare* texts)
{
    // One look-up of the column's value, then the value functions: cheaper than a
    // sqlite3_column_* call per question, and this runs for every value of every row.
    sqlite3_value* v = sqlite3_column_value(st, c);
    // Read before any conversion, since asking SQLite for the text of a number may change the type
    // it reports.
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL) return Variant();
    auto textValue = [&] {
        const char* utf8 = reinterpret_cast<const char*>(sqlite3_value_text(v));
        // Asked after the text, so that the length is that of the UTF-8 form just fetched.
        const int bytes = sqlite3_value_bytes(v);
        return texts ? texts->text(size_t(c), utf8, bytes) : QString::fromUtf8(utf8, bytes);
    };
    // The column's declared type decides first, because SQLite may store a number in a text column
    // or a text in a date column. A number in a text column is still given as text; a text in a
    // date column is given as it stands.
    switch (column.type) {
    case DbType::Date:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(TDateTime(sqlite3_value_double(v)));
        return Variant(textValue());
    case DbType::Text:
    case DbType::FixedChar:
    case DbType::Clob:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(sql::numberText(sqlite3_value_double(v)));
        return Variant(textValue());
    default: break;
    }
    // For other columns each value's own storage decides, so one column can give an integer in one
    // row and a double in the next.
    switch (storage) {
    case SQLITE_INTEGER: return Variant(std::int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(v));
    case SQLITE_TEXT: return Variant(textValue());
    // NULL has already returned above, so only a blob gets here.
    default: return Variant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    }
}

// Gives a sink the same value as columnValue(), but passes plain text, integers and reals straight
// from SQLite without making a Variant. Whatever needs converting, such as a date or a number in a
// text column, goes through columnValue().
void columnInto(sqlite3_stmt* st, int c, const ColumnInfo& column, RowSink& sink)
{
    sqlite3_value* v = sqlite3_column_value(st, c);
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL) return sink.putNull(c);
    switch (column.type) {
    case DbType::Date:
    case DbType::Text:
    case DbType::FixedChar:
    case DbType::Clob:
        if (storage == SQLITE_TEXT && column.type != DbType::Date)
            return sink.putText(c, reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        return sink.putValue(c, columnValue(st, c, column, nullptr));
    default: break;
    }
    switch (storage) {
    case SQLITE_INTEGER: return sink.putInteger(c, sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sink.putReal(c, sqlite3_value_double(v));
    default: return sink.putValue(c, columnValue(st, c, column, nullptr));
    }
}

// SQLite keeps this object's address for its functions and handlers, so the object must not move
// while the connection is used.
SessionImpl::SessionImpl(ConnectionHandle db, QString path_, QString user_, bool administrator_)
    : user(std::move(user_)), path(std::move(path_)), administrator(administrator_), db_(std::move(db)),
      catalog_(db_.get())
{
    sql::registerFunctions(db_.get(), this);
    // Calls onProgress about once per 1000 steps of SQLite's virtual machine, which is what lets a
    // long statement be stopped from within.
    sqlite3_progress_handler(db_.get(), 1000, &SessionImpl::onProgress, this);
    sqlite3_busy_handler(db_.get(), &SessionImpl::onBusy, this);
    versionStatement_ = erp::erpdb::prepare(db_.get(), "SELECT value FROM erpdb_setting WHERE name = 'catalog_version'");
}

SessionImpl::~SessionImpl()
{
    // The cached statements are let go while the connection is still open. Work left uncommitted
    // is then rolled back, with the result ignored, since a destructor must not throw.
    cache_.clear();
    if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// Only the outermost scope starts the clock and clears the last verdict. When execute() goes
// through open(), the inner scopes change nothing, and the whole call counts against a single
// timeout.
SessionImpl::WaitScope::WaitScope(SessionImpl& s) : s_(s), outer_(!s.timing_)
{
    if (!outer_) return;
    s_.timing_ = true;
    s_.cut_ = Cut::None;
    s_.started_.start();
}

SessionImpl::WaitScope::~WaitScope()
{
    if (!outer_) return;
    s_.timing_ = false;
    // Ends the wait shown to the user; the next slow statement starts a new one in keepWaiting().
    s_.wait_.reset();
}

// A result other than 0 makes SQLite stop the statement with SQLITE_INTERRUPT.
int SessionImpl::onProgress(void* self)
{
    auto& s = *static_cast<SessionImpl*>(self);
    // Short calls cost one look at the clock per thousand steps.
    if (!s.timing_) return 0;
    const qint64 elapsed = s.started_.elapsed();
    // Below 100 ms nobody is asked, so a quick statement never starts a DatabaseWait here.
    if (elapsed < 100) return 0;
    return s.keepWaiting(elapsed) ? 0 : 1;
}

// SQLite calls this while another connection holds the lock it needs. Returning 0 gives up with
// SQLITE_BUSY, 1 tries again after the 10 ms pause.
int SessionImpl::onBusy(void* self, int count)
{
    auto& s = *static_cast<SessionImpl*>(self);
    // count is how often this same lock has been tried, so 0 marks a new wait and restarts its
    // clock.
    if (count == 0) s.busySince_.start();
    // The lock is refused as busy once the engine's lock wait has passed.
    if (s.busySince_.elapsed() >= engineSettings().busyTimeoutMs) return 0;
    // Inside a WaitScope the time since the statement began counts, not just the time at this
    // lock, so that work and lock waits share one timeout.
    if (!s.keepWaiting(s.timing_ ? s.started_.elapsed() : s.busySince_.elapsed())) return 0;
    QThread::msleep(10);
    return 1;
}

// Decides whether the running call may go on. Once cut, the answer stays no until an outermost
// WaitScope clears it. The user is asked before the time is compared, so a cancel at the very
// moment of the timeout counts as Cancelled. With a timeout of 2000, an elapsed time of 2000 is
// already TimedOut.
bool SessionImpl::keepWaiting(qint64 elapsedMs)
{
    if (cut_ != Cut::None) return false;
    if (!wait_) wait_ = databaseWaitService().start();
    if (!wait_->waiting(elapsedMs)) cut_ = Cut::Cancelled;
    else if (elapsedMs >= (statementTimeoutMs_ > 0 ? statementTimeoutMs_ : engineSettings().statementTimeoutMs))
        cut_ = Cut::TimedOut;
    return cut_ == Cut::None;
}

EngineError SessionImpl::failure(int rc)
{
    // The low byte is the primary code: the extended code 517 (SQLITE_BUSY_SNAPSHOT) gives 5,
    // SQLITE_BUSY. A lock wait that merely ran out leaves cut_ at None and is reported as SQLite's
    // own error.
    const int primary = rc & 0xff;
    if (primary == SQLITE_INTERRUPT || primary == SQLITE_BUSY) {
        if (cut_ == Cut::Cancelled)
            return EngineError(QStringLiteral("ORA-01013"), QStringLiteral("user requested cancel of current operation"));
        if (cut_ == Cut::TimedOut)
            return EngineError(QStringLiteral("ORA-03156"),
                               QStringLiteral("OCI call timed out (%1 ms)")
                                   .arg(statementTimeoutMs_ > 0 ? statementTimeoutMs_ : engineSettings().statementTimeoutMs));
    }
    return sqliteError(db_.get(), rc);
}

// Only the outermost statement resets the clock and checks the catalog. A statement run by a
// routine inside it keeps the same moment, and its caller's cached objects are not cleared by a
// version check half-way.
SessionImpl::StatementScope::StatementScope(SessionImpl& s) : s_(s)
{
    if (s_.depth++ == 0) {
        s_.clock_.reset();
        s_.pendingError_ = nullptr;
        s_.refreshCatalog();
    }
}
SessionImpl::StatementScope::~StatementScope() { --s_.depth; }

// Never returns. An exception kept from inside the statement goes first, as it says more than
// SQLite's code; it is cleared before being thrown so that it cannot surface at a later failure.
void SessionImpl::raise(int rc, SqlAction action)
{
    if (pendingError_) {
        std::exception_ptr e = pendingError_;
        pendingError_ = nullptr;
        std::rethrow_exception(e);
    }
    const int primary = rc & 0xff;
    if (cut_ != Cut::None && (primary == SQLITE_INTERRUPT || primary == SQLITE_BUSY)) throw failure(rc);
    throw sqliteError(db_.get(), rc, action);
}

// Compares the stored catalog version with the one the caches were built under. Any difference
// empties them, and a missing row counts as version 0.
void SessionImpl::refreshCatalog()
{
    sqlite3_stmt* st = versionStatement_.get();
    qint64 v = 0;
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    // Without the reset the statement would stay active and hold its read transaction open.
    sqlite3_reset(st);
    if (v != catalogVersion_) {
        clearCaches();
        catalogVersion_ = v;
    }
}

// Also frees the ObjectInfo entries that lookup() has handed out as plain pointers, so such
// pointers must not be used across this call. Open cursors are not harmed, as they share their
// Prepared. The record of temporary tables stays, because those tables still exist on the
// connection.
void SessionImpl::clearCaches()
{
    cache_.clear();
    objects_.clear();
    visibility_.clear();
    neverNull_.clear();
}

// --- environment -----------------------------------------------------------------------------

const ObjectInfo* SessionImpl::lookup(const QString& name)
{
    auto it = objects_.find(name);
    if (it == objects_.end()) {
        // Names that do not exist are remembered too; a session fed endless new names must not
        // grow without bound.
        if (objects_.size() > 4096) objects_.clear();
        std::optional<ObjectInfo> o = catalog_.object(name);
        it = objects_.insert(name, o ? std::make_shared<ObjectInfo>(std::move(*o)) : nullptr);
    }
    // Null for a name known not to exist. The cache owns the object, so the pointer holds only
    // until objects_ is cleared, which a later lookup() of a new name can also do.
    return it->get();
}

bool SessionImpl::visible(const ObjectInfo& object)
{
    if (administrator || object.schema() == user) return true;
    auto it = visibility_.find(object.name);
    if (it == visibility_.end()) {
        // The answer depends on the enabled roles, which is why setRole() clears this cache.
        QStringList grantees = roles;
        grantees.prepend(user);
        grantees << QStringLiteral("PUBLIC");
        it = visibility_.insert(object.name, catalog_.granted(object.name, grantees, QString()));
    }
    return *it;
}

const ObjectInfo* SessionImpl::relation(const QString& name)
{
    const ObjectInfo* o = lookup(name);
    // Missing, of another kind and not visible all give the same null, so the caller cannot tell a
    // hidden table from one that does not exist.
    if (!o || (o->kind != ObjectInfo::Kind::Table && o->kind != ObjectInfo::Kind::View) || !visible(*o)) return nullptr;
    if (o->temporary) ensureTemporary(*o);
    return o;
}

bool SessionImpl::neverNull(const QString& relation, const QString& column)
{
    const QString key = relation + QLatin1Char('.') + column;
    if (auto it = neverNull_.constFind(key); it != neverNull_.cend()) return *it;
    // With 4097 answers held, the next new one empties the table first and is then its only entry.
    if (neverNull_.size() > 4096) neverNull_.clear();
    const bool result = columnNeverNull(db_.get(), relation, column);
    neverNull_.insert(key, result);
    return result;
}

const ObjectInfo* SessionImpl::sequence(const QString& name)
{
    const ObjectInfo* o = lookup(name);
    if (!o || o->kind != ObjectInfo::Kind::Sequence || !visible(*o)) return nullptr;
    return o;
}

// Unlike visible(), this asks the catalog anew each time, as the answer also depends on the
// privilege.
bool SessionImpl::mayWrite(const ObjectInfo& object, const QString& privilege)
{
    if (administrator || object.schema() == user) return true;
    QStringList grantees = roles;
    grantees.prepend(user);
    grantees << QStringLiteral("PUBLIC");
    return catalog_.granted(object.name, grantees, privilege);
}

// Runs the stored definition of a temporary object once per connection, at its first use. The name
// is noted after the definition has run, and objects marked deleteOnCommit are listed for
// afterCommit() to empty.
void SessionImpl::ensureTemporary(const ObjectInfo& object)
{
    if (temporaries_.contains(object.name)) return;
    exec(db_.get(), object.definition.toUtf8().constData());
    temporaries_.insert(object.name);
    if (object.deleteOnCommit) deleteOnCommit_ << object.name;
}

// --- functions host --------------------------------------------------------------------------

double SessionImpl::statementClock()
{
    // The first call within a statement fixes the moment and later ones repeat it, until the next
    // outermost StatementScope resets it.
    if (!clock_) clock_ = sysdate().days;
    return *clock_;
}

TDateTime SessionImpl::sysdate()
{
    if (auto pinned = catalog_.setting(QStringLiteral("pinned_clock"))) return TDateTime(pinned->toDouble());
    return TDateTime::fromDateTime(QDateTime::currentDateTime());
}

qint64 SessionImpl::nextValue(const QString& sequence)
{
    // RETURNING sees the row after the update, so the increment is taken off again. With
    // next_value 10 and increment 5 the row becomes 15 and the call gives 10.
    auto st = erp::erpdb::prepare(db_.get(), "UPDATE erpdb_sequence SET next_value = next_value + increment"
                                             " WHERE name = ? RETURNING next_value - increment");
    const QByteArray n = sequence.toUtf8();
    sqlite3_bind_text(st.get(), 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) {
        // Finishing without a row means that no sequence of that name was updated.
        if (rc == SQLITE_DONE) throw EngineError(QStringLiteral("ORA-02289"), QStringLiteral("sequence does not exist"));
        throw sqliteError(db_.get(), rc);
    }
    const qint64 v = sqlite3_column_int64(st.get(), 0);
    // Steps the statement to its end, so that outside a transaction the update is committed rather
    // than left active.
    while (sqlite3_step(st.get()) == SQLITE_ROW) {}
    currval_[sequence] = v;
    return v;
}

qint64 SessionImpl::currentValue(const QString& sequence)
{
    auto it = currval_.find(sequence);
    if (it == currval_.end())
        throw EngineError(QStringLiteral("ORA-08002"), QStringLiteral("sequence %1.CURRVAL is not yet defined in this session").arg(sequence));
    return *it;
}

Variant SessionImpl::callFunction(const Routine& routine, const Args& args)
{
    return routine.function(*owner, args);
}

// --- statements ------------------------------------------------------------------------------

void SessionImpl::bind(sqlite3_stmt* st, const QStringList& params, const BindLookup& lookup)
{
    for (int k = 0; k < params.size(); ++k) {
        const Variant* v = lookup(params[k]);
        // A null pointer means the name was not given at all; a bind given with a null value
        // arrives as a Variant and is bound as NULL.
        if (!v) {
            // Clears the values already bound, so that the cached statement does not keep half of
            // a failed call.
            sqlite3_clear_bindings(st);
            throw EngineError(QStringLiteral("ORA-01008"), QStringLiteral("not all variables bound (:%1)").arg(params[k]));
        }
        bindVariant(st, k + 1, *v);
    }
}

std::shared_ptr<Prepared> SessionImpl::prepare(sql::Translation translation)
{
    auto p = std::make_shared<Prepared>();
    // The SQL is used before the translation is moved into the result.
    p->statement = erp::erpdb::prepare(db_.get(), translation.sql);
    p->translation = std::move(translation);
    return p;
}

// Gives the cached statement for a text, or makes it. Null means the statement has no translation
// to a single SQLite one, and nothing is cached then. The entry is stored last, so a failure on
// the way leaves none behind.
std::shared_ptr<Prepared> SessionImpl::prepared(const QString& text)
{
    auto it = cache_.find(text);
    if (it != cache_.end()) return *it;
    sql::Statement st = sql::parseStatement(text);
    if (!sql::isTranslatable(st)) return nullptr;
    auto p = prepare(sql::translateStatement(st, *this));
    if (auto* query = std::get_if<std::unique_ptr<sql::Query>>(&st.body)) {
        std::vector<sql::FoldPoint> points = sql::findFoldPoints(**query);
        if (!points.empty()) {
            auto decisions = prepare(sql::translateDecisions(points, *this));
            // The parsed statement moves into the plans here and st must not be read afterwards.
            p->plans = std::make_shared<BoundPlans>(std::move(st), std::move(points), std::move(decisions));
        }
    }
    cache_.insert(text, p);
    return p;
}

std::shared_ptr<Prepared> SessionImpl::planned(const QString& text, const BindLookup& lookup)
{
    auto p = prepared(text);
    if (!p || p->translation.kind != sql::Translation::Kind::Query)
        throw EngineError(QStringLiteral("ORA-24374"), QStringLiteral("the statement is no query"));
    if (p->plans && bindPlanning) {
        // choose() may give a statement specialised for these binds; when it gives none, the
        // general one below serves.
        if (auto specialised = p->plans->choose(*this, lookup)) return specialised;
    }
    return p;
}

qint64 SessionImpl::runDml(Prepared& p, const BindLookup& lookup)
{
    StatementHandle own;
    sqlite3_stmt* st = p.statement.get();
    // A statement still being read cannot be bound again, so a second one is prepared from the
    // same SQL for this run.
    if (p.busy) {
        own = erp::erpdb::prepare(db_.get(), p.translation.sql);
        st = own.get();
    }
    // Declared after own and so destroyed before it, while the statement still exists.
    StatementReset reset(st);
    bind(st, p.translation.params, lookup);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const SqlAction action = p.translation.kind == sql::Translation::Kind::Insert   ? SqlAction::Insert
                                 : p.translation.kind == sql::Translation::Kind::Update ? SqlAction::Update
                                 : p.translation.kind == sql::Translation::Kind::Delete ? SqlAction::Delete
                                                                                        : SqlAction::Other;
        raise(rc, action);
    }
    // SQLite's count covers the rows the statement itself changed, without those changed by
    // triggers.
    return sqlite3_changes64(db_.get());
}

std::unique_ptr<Cursor> SessionImpl::runQuery(std::shared_ptr<Prepared> p, const BindLookup& lookup)
{
    StatementHandle own;
    if (p->busy) own = erp::erpdb::prepare(db_.get(), p->translation.sql);
    sqlite3_stmt* st = own ? own.get() : p->statement.get();
    bind(st, p->translation.params, lookup);
    // Raised only after binding has succeeded, so a missing bind does not leave the statement
    // marked busy with no cursor to release it. Nothing has been stepped yet: errors in running
    // the query appear at the first next().
    if (!own) p->busy = true;
    return std::make_unique<SqliteCursor>(*this, std::move(p), std::move(own));
}

std::unique_ptr<Cursor> SessionImpl::open(const QString& text, const BindList& binds)
{
    WaitScope waiting(*this);
    StatementScope scope(*this);
    QHash<QString, const Variant*> index;
    const BindLookup lookup = hostBinds(binds, index);
    // The values are bound before the return, so the cursor needs neither the binds nor the index.
    // Both scopes end here too, and next() times its own steps.
    return runQuery(planned(text, lookup), lookup);
}

QStringList SessionImpl::queryPlan(const QString& text, const BindList& binds)
{
    WaitScope waiting(*this);
    StatementScope scope(*this);
    QHash<QString, const Variant*> index;
    const BindLookup lookup = hostBinds(binds, index);
    const auto p = planned(text, lookup);
    // Explains the statement that planned() picks for these binds, the same choice open() makes.
    // Column 3 of the result is SQLite's readable description of a step.
    auto st = erp::erpdb::prepare(db_.get(), "EXPLAIN QUERY PLAN " + p->translation.sql);
    StatementReset reset(st.get());
    bind(st.get(), p->translation.params, lookup);
    QStringList plan;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 3)));
    if (rc != SQLITE_DONE) raise(rc);
    return plan;
}

qint64 SessionImpl::execute(const QString& text, const BindList& binds)
{
    WaitScope waiting(*this);
    StatementScope scope(*this);
    QHash<QString, const Variant*> index;
    const BindLookup lookup = hostBinds(binds, index);
    if (auto cached = cache_.value(text)) {
        if (cached->translation.kind == sql::Translation::Kind::Query) {
            auto c = open(text, binds);
            // The rows are read and dropped, so that the query runs to its end as a statement
            // would.
            while (c->next()) {}
            return 0;
        }
        const qint64 n = runDml(*cached, lookup);
        // In autocommit the statement has committed itself, so the clearing after a commit is due
        // now; in an open transaction it waits for the commit.
        if (sqlite3_get_autocommit(db_.get())) afterCommit();
        return n;
    }
    // Reached by a text not yet cached, and by blocks, DDL, SET ROLE, COMMIT and ROLLBACK, which
    // are parsed anew at each run.
    sql::Statement st = sql::parseStatement(text);
    return executeParsed(text, st, binds);
}

qint64 SessionImpl::executeParsed(const QString& text, sql::Statement& st, const BindList& binds)
{
    QHash<QString, const Variant*> index;
    const BindLookup lookup = hostBinds(binds, index);
    if (std::holds_alternative<std::unique_ptr<sql::Query>>(st.body)) {
        // Through open(), so that the cached query is planned with its binds as open() plans it.
        auto c = open(text, binds);
        while (c->next()) {}
        return 0;
    }
    if (std::holds_alternative<sql::InsertStmt>(st.body) || std::holds_alternative<sql::UpdateStmt>(st.body)
        || std::holds_alternative<sql::DeleteStmt>(st.body)) {
        auto p = prepare(sql::translateStatement(st, *this));
        // Cached before it runs, so a statement that fails on its data need not be translated
        // again.
        cache_.insert(text, p);
        const qint64 n = runDml(*p, lookup);
        if (sqlite3_get_autocommit(db_.get())) afterCommit();
        return n;
    }
    if (auto* role = std::get_if<sql::SetRoleStmt>(&st.body)) {
        setRole(role->role, role->password);
        return 0;
    }
    if (auto* tx = std::get_if<sql::TransactionStmt>(&st.body)) {
        if (tx->commit) commit();
        else rollback();
        return 0;
    }
    if (auto* block = std::get_if<std::unique_ptr<sql::Block>>(&st.body)) {
        BlockRunner runner(*this, **block);
        return runner.run(lookup);
    }
    executeDdl(*this, st);
    return 0;
}

// --- transactions ----------------------------------------------------------------------------

void SessionImpl::startTransaction()
{
    // Looks at explicit_, which only this method sets.
    if (explicit_) throw EngineError(QString(), QStringLiteral("a transaction is already open"));
    WaitScope waiting(*this);
    const int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw failure(rc);
    explicit_ = true;
}

void SessionImpl::commit()
{
    if (!sqlite3_get_autocommit(db_.get())) {
        WaitScope waiting(*this);
        const int rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
        // Thrown before explicit_ is cleared, so after a refused commit the session still counts
        // as in its transaction and the caller can try again or roll back.
        if (rc != SQLITE_OK) throw failure(rc);
    }
    explicit_ = false;
    afterCommit();
}

void SessionImpl::rollback()
{
    // SQLite ends a transaction by itself after some errors, and a ROLLBACK would then fail for
    // want of one; the flag is cleared either way.
    if (!sqlite3_get_autocommit(db_.get())) exec(db_.get(), "ROLLBACK");
    explicit_ = false;
}

// own tells the caller whether the transaction was opened here and is therefore his to end.
void SessionImpl::ensureTransaction(bool& own)
{
    own = false;
    if (sqlite3_get_autocommit(db_.get())) {
        exec(db_.get(), "BEGIN IMMEDIATE");
        own = true;
    }
}

// Ends the transaction and opens the next at once, so the rest of the block still runs in one. The
// clearing after a commit falls between the two and commits on its own. The block's savepoint is
// lost with the old transaction; commitInBlock() sets it again.
void SessionImpl::commitInsideBlock(bool rollbackWork)
{
    exec(db_.get(), rollbackWork ? "ROLLBACK" : "COMMIT");
    if (!rollbackWork) afterCommit();
    exec(db_.get(), "BEGIN IMMEDIATE");
}

QByteArray SessionImpl::beginBlock(bool& own)
{
    ensureTransaction(own);
    // The running number keeps nested blocks apart: with the counter at 0, the outer one gets
    // erpdb_block_1 and a block inside it erpdb_block_2.
    const QByteArray sp = QByteArray("erpdb_block_") + QByteArray::number(++savepointCounter);
    exec(db_.get(), ("SAVEPOINT " + sp).constData());
    return sp;
}

void SessionImpl::endBlock(const QByteArray& sp, bool own)
{
    // Releasing keeps the block's changes as part of the surrounding transaction; they are
    // committed here only when the block opened that transaction itself.
    exec(db_.get(), ("RELEASE " + sp).constData());
    if (own) {
        exec(db_.get(), "COMMIT");
        afterCommit();
    }
}

void SessionImpl::failBlock(const QByteArray& sp, bool own)
{
    // ROLLBACK TO undoes the changes but leaves the savepoint in place, hence the RELEASE. The
    // results are ignored, so that this raises no error of its own.
    sqlite3_exec(db_.get(), ("ROLLBACK TO " + sp + "; RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
    // The savepoint is set right after BEGIN, so nothing of the block is left to commit; this just
    // closes the transaction and frees the write lock.
    if (own) sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
}

void SessionImpl::commitInBlock(bool rollbackWork, const QByteArray& sp)
{
    commitInsideBlock(rollbackWork);
    exec(db_.get(), ("SAVEPOINT " + sp).constData());
}

// Empties the temporary tables whose rows last only until the commit. It must run after the COMMIT
// and before a new BEGIN, so that the deletions do not become part of the next transaction.
void SessionImpl::afterCommit()
{
    for (const QString& t : deleteOnCommit_) {
        const QByteArray sql = (QLatin1String("DELETE FROM temp.") + sql::quoteIdentifier(t)).toUtf8();
        sqlite3_exec(db_.get(), sql.constData(), nullptr, nullptr, nullptr);
    }
}

void SessionImpl::setRole(const QString& role, const QString& password)
{
    const QString name = role.toUpper();
    const auto stored = catalog_.rolePassword(name);
    if (!stored) throw EngineError(QStringLiteral("ORA-01919"), QStringLiteral("role '%1' does not exist").arg(name));
    if (!verifyPassword(password, *stored))
        throw EngineError(QStringLiteral("ORA-01979"), QStringLiteral("missing or invalid password for role '%1'").arg(name));
    // The new role replaces those enabled before: after setting A and then B only B is enabled. A
    // wrong password throws earlier and leaves the roles as they were.
    roles = QStringList{name};
    // Cached visibility was worked out with the old roles, and cached statements were translated
    // under it.
    clearCaches();
}

}  // namespace erp::erpdb
