#include "ora_driver.h"

#include "engine_error.h"
#include "session.h"
#include "sql/parser.h"
#include "platform/data/database_failure.h"

namespace erp::erpdb {
namespace {

// Every failure leaves the driver as the data layer's DatabaseError, code and text kept; what the
// buyer reads says, in his words, what became of the action the statement was part of.
[[noreturn]] void rethrowAsDatabaseError(DatabaseAction action)
{
    try {
        throw;
    } catch (const EngineError& e) {
        DatabaseError error(e.code(), e.message(), databaseErrorMessage(e.code(), e.message(), action));
        // ORA-03113 is the engine's word for a session whose connection is gone.
        throw error.setConnectionLost(e.code() == QLatin1String("ORA-03113"));
    } catch (const DatabaseError&) {
        throw;
    } catch (const Error& e) {
        throw DatabaseError(QString(), e.message(), e.message());
    }
}

erp::DbType driverType(erpdb::DbType t)
{
    switch (t) {
    case erpdb::DbType::Number: return erp::DbType::Number;
    case erpdb::DbType::Text:
    case erpdb::DbType::FixedChar: return erp::DbType::Text;
    case erpdb::DbType::Date: return erp::DbType::Date;
    case erpdb::DbType::Clob: return erp::DbType::Clob;
    case erpdb::DbType::Blob: return erp::DbType::Blob;
    case erpdb::DbType::Unknown: break;
    }
    return erp::DbType::Unknown;
}

std::vector<ColumnDesc> driverColumns(const Cursor& cursor)
{
    std::vector<ColumnDesc> columns;
    for (const ColumnInfo& c : cursor.columns()) {
        ColumnDesc d;
        d.name = c.name;
        d.type = driverType(c.type);
        d.precision = c.precision;
        d.scale = c.type == erpdb::DbType::Number && c.scale != kUnspecifiedScale ? c.scale : -1;
        d.size = c.length;
        columns.push_back(d);
    }
    return columns;
}

class OraCursor : public DriverCursor {
public:
    OraCursor(std::unique_ptr<Cursor> cursor, qint64 rowsAffected, DatabaseAction action = DatabaseAction::Read)
        : cursor_(std::move(cursor)), rows_(rowsAffected), action_(action)
    {
        if (cursor_) columns_ = driverColumns(*cursor_);
    }
    const std::vector<ColumnDesc>& columns() const override { return columns_; }
    bool next() override
    {
        if (!cursor_) return false;
        try {
            return cursor_->next();
        } catch (...) {
            rethrowAsDatabaseError(action_);
        }
    }
    Variant value(int column) const override { return cursor_->value(column); }
    qint64 rowsAffected() const override { return rows_; }
    void readRow(RowSink& sink) const override { cursor_->readRow(sink); }

private:
    std::unique_ptr<Cursor> cursor_;
    std::vector<ColumnDesc> columns_;
    qint64 rows_;
    DatabaseAction action_;
};

BindList bindList(const std::vector<BindValue>& binds)
{
    BindList list;
    list.reserve(binds.size());
    for (const BindValue& b : binds) list.push_back(Bind{b.name, b.value});
    return list;
}

class OraSession;

// A query read on demand, in parts (Session::openFrom). On the server each part is a row set
// read whole, so nothing holds the connection between two. On the embedded engine the part is
// the rest of the result, stepped as the rows are wanted; the session parks it (ends its
// statement) before anything but a query: a read left open would keep an old snapshot, on which
// a write fails as busy once another workstation wrote, and a rollback would end it anyway.
// A parked cursor runs its statement again and starts after the rows already read.
class OnDemandCursor : public DriverCursor {
public:
    OnDemandCursor(OraSession& owner, Session& session, QString sql, BindList binds, int rowSet);
    ~OnDemandCursor() override;
    const std::vector<ColumnDesc>& columns() const override { return columns_; }
    bool next() override;
    Variant value(int column) const override { return part_ ? part_->value(column) : Variant(); }
    void readRow(RowSink& sink) const override
    {
        if (part_) part_->readRow(sink);
    }
    qint64 rowsAffected() const override { return -1; }
    void setRowSet(int rows) override { rowSet_ = std::max(rows, 0); }
    void forgetRows(qint64 rows) override { read_ = std::max<qint64>(read_ - rows, 0); }
    void park()
    {
        if (!session_.isServer()) part_.reset();
    }

private:
    void openPart();

    OraSession& owner_;
    Session& session_;
    const QString sql_;
    const BindList binds_;
    std::vector<ColumnDesc> columns_;
    std::unique_ptr<Cursor> part_;
    int rowSet_;
    qint64 read_ = 0;    // rows read from the start of the result
    qint64 asked_ = 0;   // rows the current part was asked for (0: all)
    qint64 inPart_ = 0;  // rows read from the current part
    bool done_ = false;
};

class OraSession : public DriverSession {
public:
    explicit OraSession(std::unique_ptr<Session> session) : session_(std::move(session)) {}

    std::unique_ptr<DriverCursor> openOnDemand(const QString& sql, const std::vector<BindValue>& binds,
                                               int rowSet) override
    {
        try {
            return std::make_unique<OnDemandCursor>(*this, *session_, sql, bindList(binds), rowSet);
        } catch (...) {
            rethrowAsDatabaseError(readOrWrite(true));
        }
    }
    void track(OnDemandCursor* cursor) { onDemand_.push_back(cursor); }
    void forget(OnDemandCursor* cursor) { std::erase(onDemand_, cursor); }

    std::unique_ptr<DriverCursor> execute(const QString& sql, const std::vector<BindValue>& binds) override
    {
        const bool query = Session::isQuery(sql);
        try {
            BindList list = bindList(binds);
            if (query) return std::make_unique<OraCursor>(session_->open(sql, list), -1, readOrWrite(true));
            parkAll();
            const qint64 n = session_->execute(sql, list);
            const QString word = sql::leadingKeyword(sql);
            const bool dml = word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE");
            return std::make_unique<OraCursor>(nullptr, dml ? n : -1);
        } catch (...) {
            rethrowAsDatabaseError(readOrWrite(query));
        }
    }
    void startTransaction() override
    {
        parkAll();
        guarded([&] { session_->startTransaction(); });
    }
    void commit() override
    {
        parkAll();
        guarded([&] { session_->commit(); });
    }
    void rollback() override
    {
        parkAll();
        guarded([&] { session_->rollback(); });
    }
    bool inTransaction() const override { return session_->inTransaction(); }
    // A query outside a transaction only reads; inside one, its failure undoes the transaction.
    DatabaseAction readOrWrite(bool query) const
    {
        return query && !session_->inTransaction() ? DatabaseAction::Read : DatabaseAction::Write;
    }

private:
    void parkAll()
    {
        for (OnDemandCursor* c : onDemand_)
            c->park();
    }

    template <typename F>
    static void guarded(F&& f)
    {
        try {
            f();
        } catch (...) {
            rethrowAsDatabaseError(DatabaseAction::Write);
        }
    }
    std::unique_ptr<Session> session_;
    std::vector<OnDemandCursor*> onDemand_;
};

OnDemandCursor::OnDemandCursor(OraSession& owner, Session& session, QString sql, BindList binds, int rowSet)
    : owner_(owner), session_(session), sql_(std::move(sql)), binds_(std::move(binds)), rowSet_(std::max(rowSet, 0))
{
    openPart();
    columns_ = driverColumns(*part_);
    owner_.track(this);
}

OnDemandCursor::~OnDemandCursor()
{
    owner_.forget(this);
}

void OnDemandCursor::openPart()
{
    asked_ = session_.isServer() ? rowSet_ : 0;
    part_ = session_.openFrom(sql_, binds_, read_, asked_);
    inPart_ = 0;
}

bool OnDemandCursor::next()
{
    try {
        while (!done_) {
            if (!part_) openPart();
            if (part_->next()) {
                ++read_;
                ++inPart_;
                return true;
            }
            // A full part may have more rows after it; a short one was the end.
            const bool full = asked_ > 0 && inPart_ == asked_;
            part_.reset();
            done_ = !full;
        }
        return false;
    } catch (...) {
        rethrowAsDatabaseError(owner_.readOrWrite(true));
    }
}

class OraDriver : public Driver {
public:
    std::unique_ptr<DriverSession> open(const ParamList& params) override
    {
        try {
            return std::make_unique<OraSession>(Session::logon(params.value(QStringLiteral("Database")),
                                                               params.value(QStringLiteral("User_Name")),
                                                               params.value(QStringLiteral("Password")),
                                                               params.value(QStringLiteral("ClientInfo")),
                                                               params.value(QStringLiteral("StatementTimeoutMs")).toInt()));
        } catch (...) {
            rethrowAsDatabaseError(DatabaseAction::Logon);
        }
    }
};

}  // namespace

std::shared_ptr<Driver> makeOraDriver() { return std::make_shared<OraDriver>(); }

void registerOraDriver() { registerDriver(QStringLiteral("Ora"), makeOraDriver()); }

}  // namespace erp::erpdb
