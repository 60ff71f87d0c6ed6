#include "ora_driver.h"

#include "engine_error.h"
#include "session.h"
#include "sql/parser.h"

namespace erp::erpdb {
namespace {

// What the buyer reads: a lock held too long by another workstation is said in his words, with
// the database's own text after it for whoever supports him.
QString mensagemAoUsuario(const EngineError& e)
{
    if (e.code() == QLatin1String("ORA-00054") || e.code() == QLatin1String("ORA-00060"))
        return QStringLiteral("O banco de dados está ocupado com a gravação de outra estação e não liberou a tempo; "
                              "nada foi gravado. Tente de novo em instantes.\n(%1)")
            .arg(e.message());
    return e.message();
}

// Every failure leaves the driver as the data layer's DatabaseError, code and text kept.
[[noreturn]] void rethrowAsDatabaseError()
{
    try {
        throw;
    } catch (const EngineError& e) {
        throw DatabaseError(e.code(), e.message(), mensagemAoUsuario(e));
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

class OraCursor : public DriverCursor {
public:
    OraCursor(std::unique_ptr<Cursor> cursor, qint64 rowsAffected)
        : cursor_(std::move(cursor)), rows_(rowsAffected)
    {
        if (!cursor_) return;
        for (const ColumnInfo& c : cursor_->columns()) {
            ColumnDesc d;
            d.name = c.name;
            d.type = driverType(c.type);
            d.precision = c.precision;
            d.scale = c.type == erpdb::DbType::Number && c.scale != kUnspecifiedScale ? c.scale : -1;
            d.size = c.length;
            columns_.push_back(d);
        }
    }
    const std::vector<ColumnDesc>& columns() const override { return columns_; }
    bool next() override
    {
        if (!cursor_) return false;
        try {
            return cursor_->next();
        } catch (...) {
            rethrowAsDatabaseError();
        }
    }
    Variant value(int column) const override { return cursor_->value(column); }
    qint64 rowsAffected() const override { return rows_; }

private:
    std::unique_ptr<Cursor> cursor_;
    std::vector<ColumnDesc> columns_;
    qint64 rows_;
};

class OraSession : public DriverSession {
public:
    explicit OraSession(std::unique_ptr<Session> session) : session_(std::move(session)) {}

    std::unique_ptr<DriverCursor> execute(const QString& sql, const std::vector<BindValue>& binds) override
    {
        try {
            BindList list;
            list.reserve(binds.size());
            for (const BindValue& b : binds) list.push_back(Bind{b.name, b.value});
            if (Session::isQuery(sql)) return std::make_unique<OraCursor>(session_->open(sql, list), -1);
            const qint64 n = session_->execute(sql, list);
            const QString word = sql::leadingKeyword(sql);
            const bool dml = word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE");
            return std::make_unique<OraCursor>(nullptr, dml ? n : -1);
        } catch (...) {
            rethrowAsDatabaseError();
        }
    }
    void startTransaction() override { guarded([&] { session_->startTransaction(); }); }
    void commit() override { guarded([&] { session_->commit(); }); }
    void rollback() override { guarded([&] { session_->rollback(); }); }
    bool inTransaction() const override { return session_->inTransaction(); }

private:
    template <typename F>
    static void guarded(F&& f)
    {
        try {
            f();
        } catch (...) {
            rethrowAsDatabaseError();
        }
    }
    std::unique_ptr<Session> session_;
};

class OraDriver : public Driver {
public:
    std::unique_ptr<DriverSession> open(const ParamList& params) override
    {
        try {
            return std::make_unique<OraSession>(Session::logon(params.value(QStringLiteral("Database")),
                                                               params.value(QStringLiteral("User_Name")),
                                                               params.value(QStringLiteral("Password"))));
        } catch (...) {
            rethrowAsDatabaseError();
        }
    }
};

}  // namespace

std::shared_ptr<Driver> makeOraDriver() { return std::make_shared<OraDriver>(); }

void registerOraDriver() { registerDriver(QStringLiteral("Ora"), makeOraDriver()); }

}  // namespace erp::erpdb
