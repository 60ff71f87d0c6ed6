#pragma once
// BulkWriter: loads many rows into the ERP tables of a database in one transaction: on the
// embedded engine through one prepared INSERT per table on a connection of its own; on the
// server through COPY (rows gathered per table, sent table after table in the order the tables
// were first asked for, parents before children). It is the demo data's
// fast path: the values are already in the engine's storage form (numbers, REAL day counts
// for dates, UTF-8 texts) and the tables are addressed by their stored names, so nothing is
// translated per row. Nobody else may write the file meanwhile; foreign keys and the columns'
// sizes are left to "erpdb check", and the tables' triggers are off (the rows write no history).
//
//   BulkWriter w(path);
//   BulkTable& t = w.table("TAURA_MAT.ITEM_COMPRA", {"ID_ITEM_COMPRA", "QUANTIDADE"});
//   t.set(0, std::int64_t(1)); t.set(1, 2.5); t.insert();
//   w.commit();

#include "platform/erpdb/trigger_pause.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace erp::erpdb::schema {

class BulkTable {
public:
    BulkTable(sqlite3* db, const QString& table, const QStringList& columns);
    // A table of the server: dateColumns are the columns that hold DATE (set as day counts).
    BulkTable(const QString& table, const QStringList& columns, const std::vector<bool>& dateColumns,
              std::function<void()> full);
    ~BulkTable();
    BulkTable(const BulkTable&) = delete;
    BulkTable& operator=(const BulkTable&) = delete;

    // Values of the row being built, by column position; unset columns are null.
    void set(int column, std::int64_t value);
    void set(int column, int value) { set(column, std::int64_t(value)); }
    void set(int column, double value);
    void set(int column, const QByteArray& utf8);
    void set(int column, const char* utf8);
    void setNull(int column);
    // Writes the row and starts a new one.
    void insert();
    std::int64_t rows() const { return rows_; }

    // The server's side: the rows gathered since the last send, in COPY's text form.
    QByteArray& copyBuffer() { return copy_; }
    const QByteArray& copyStatement() const { return copyStatement_; }

private:
    void put(int column, const QByteArray& text);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    QString table_;
    std::int64_t rows_ = 0;
    std::vector<bool> dates_;
    std::vector<QByteArray> row_;
    QByteArray copy_;
    QByteArray copyStatement_;
    std::function<void()> full_;  // the gathered rows are a batch: send them
};

class BulkWriter {
public:
    explicit BulkWriter(const QString& path);
    ~BulkWriter();  // rolls back what was not committed
    BulkWriter(const BulkWriter&) = delete;
    BulkWriter& operator=(const BulkWriter&) = delete;

    BulkTable& table(const QString& name, const QStringList& columns);
    void commit();

private:
    void send();  // the server's gathered rows, table after table, to the sender
    void sendLoop();
    void waitSent();  // raises what the sender failed with

    sqlite3* db_ = nullptr;
    pg_conn* server_ = nullptr;
    // On the server a thread of its own sends the gathered rows while the next ones are made.
    struct Batch {
        QByteArray copyStatement;
        QByteArray rows;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_;
    bool sending_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread sender_;
    bool open_ = false;
    std::map<QString, std::unique_ptr<BulkTable>> tables_;
    std::vector<BulkTable*> order_;  // first asked for first
    QList<QByteArray> indexes_;       // the server's: dropped for the load, made again after it
    std::optional<TriggerPause> triggers_;  // the demo's rows write no history
};

}  // namespace erp::erpdb::schema
