#pragma once
// The driver interface: what the data access layer needs from a database. A driver opens
// sessions; a session executes one statement at a time with bound values and returns a cursor
// over its rows. Drivers are found by id in a process-wide registry: "SQLite" (a plain SQLite
// database, built in) and "Ora" (the embedded ERP database, registered by its own library).
// A connection's "DriverID" parameter picks one.
//
// Values are always bound, never spliced into the statement text. Outside an explicit
// transaction each statement commits on its own; the driver sees to that.

#include "param_list.h"
#include "platform/core/errors.h"
#include "platform/core/variant.h"

#include <QString>
#include <memory>
#include <vector>

namespace erp {

enum class DbType { Unknown, Number, Text, Date, Clob, Blob };

struct ColumnDesc {
    QString name;
    DbType type = DbType::Unknown;
    int precision = 0;  // numbers: total digits, 0 = unknown
    int scale = -1;     // numbers: digits after the point, -1 = unknown (floating)
    int size = 0;       // text: declared length in characters, 0 = unknown
};

// One bound value. The name is written as after the ':' in the statement ("CODIGO", or "1"
// for :1).
struct BindValue {
    QString name;
    Variant value;
};

// Receives the cells of one row in a bulk fetch without a Variant per cell. Dates arrive as
// real day counts, numbers as integer or real, text as UTF-8.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void putNull(int column) = 0;
    virtual void putInteger(int column, qint64 value) = 0;
    virtual void putReal(int column, double value) = 0;
    virtual void putText(int column, const char* utf8, int size) = 0;
    virtual void putBytes(int column, const char* data, int size) = 0;
    virtual void putValue(int column, const Variant& value) = 0;
};

// The result of one executed statement. Rows are read forward only.
class DriverCursor {
public:
    virtual ~DriverCursor() = default;
    // The result's columns; empty for DML and blocks.
    virtual const std::vector<ColumnDesc>& columns() const = 0;
    // Steps to the next row; false when there is none left.
    virtual bool next() = 0;
    // A column of the current row: null, a number (integer or double), a TDateTime for Date
    // columns, a QString for Text and Clob, a QByteArray for Blob.
    virtual Variant value(int column) const = 0;
    // Rows touched by an INSERT, UPDATE or DELETE; -1 for anything else.
    virtual qint64 rowsAffected() const = 0;
    // How many rows the reader wants next (0: all that are left), for a cursor that reads its
    // rows from the database a row set at a time. Others ignore it.
    virtual void setRowSet(int rows) { (void)rows; }
    // Rows this cursor gave earlier left the result (this session deleted them), so a cursor
    // that runs its statement again past the rows it gave must start that much earlier.
    virtual void forgetRows(qint64 rows) { (void)rows; }

    // Hands every column of the current row to the sink. Drivers override this to skip the
    // Variant; the default goes through value().
    virtual void readRow(RowSink& sink) const
    {
        const int n = static_cast<int>(columns().size());
        for (int c = 0; c < n; ++c)
            sink.putValue(c, value(c));
    }
};

// One open database session.
class DriverSession {
public:
    virtual ~DriverSession() = default;
    // Runs one statement (a SELECT, DML, DDL or a block). Raises DatabaseError.
    virtual std::unique_ptr<DriverCursor> execute(const QString& sql,
                                                  const std::vector<BindValue>& binds) = 0;
    // Runs a query whose rows are read as the caller wants them, rowSet at a time: other
    // statements, commits and rollbacks may run on the session between two reads. The
    // default keeps the cursor of execute() open, which suits a database whose session runs
    // several statements at once and whose rollback leaves pending reads alone.
    virtual std::unique_ptr<DriverCursor> openOnDemand(const QString& sql, const std::vector<BindValue>& binds,
                                                       int rowSet)
    {
        (void)rowSet;
        return execute(sql, binds);
    }
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    // Opens a session with the connection parameters ("Database", "User_Name", "Password"
    // and whatever else the driver reads). Raises DatabaseError.
    virtual std::unique_ptr<DriverSession> open(const ParamList& params) = 0;
};

// An error reported by the database: its code ("ORA-00942", or a SQLite error name) and its
// text. message() is the full text shown to the user.
class DatabaseError : public Error {
public:
    DatabaseError(QString code, QString databaseText, QString message)
        : Error(std::move(message)), code_(std::move(code)), text_(std::move(databaseText))
    {
    }
    DatabaseError(const QString& code, const QString& databaseText)
        : DatabaseError(code, databaseText, databaseText)
    {
    }
    const QString& code() const noexcept { return code_; }
    const QString& databaseText() const noexcept { return text_; }
    // The session itself is gone (the driver tells it by the failure's class, never by its
    // text): the connection replaces it (Connection, "a lost session").
    bool connectionLost() const noexcept { return lost_; }
    DatabaseError& setConnectionLost(bool lost = true) noexcept
    {
        lost_ = lost;
        return *this;
    }

private:
    QString code_;
    QString text_;
    bool lost_ = false;
};

// Registers (or replaces) a driver under an id; ids compare without regard to case.
void registerDriver(const QString& id, std::shared_ptr<Driver> driver);
// The driver registered under the id; raises Error when there is none. "SQLite" is built in.
std::shared_ptr<Driver> findDriver(const QString& id);

}  // namespace erp
