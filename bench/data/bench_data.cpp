// The data layer against its lower bound, the raw SQLite API, in one run:
// - fetching 100,000 rows of 20 columns (Query::open against stepping the same statement);
// - writing 10,000 pending updates in one transaction (Query::applyUpdates against the same
//   UPDATE prepared once and stepped with new values).
// Memory: the query's heap growth after open against the raw size of the data fetched
// (8 bytes per number, the UTF-8 bytes of each text).

#include "platform/data/arena.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

namespace erp {
namespace {

constexpr int kRows = 100'000;
constexpr int kUpdates = 10'000;
constexpr int kNumbers = 10;  // N1..N10, then T1..T10

const char* const kSelect =
    "SELECT ID, N1, N2, N3, N4, N5, N6, N7, N8, N9, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10 FROM BIG";

// One database file shared by every benchmark of the run.
class BenchDatabase {
public:
    static BenchDatabase& instance()
    {
        static BenchDatabase db;
        return db;
    }
    QString path() const { return dir_.filePath(QStringLiteral("bench.db")); }

private:
    BenchDatabase()
    {
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        exec(db, "CREATE TABLE BIG (ID NUMBER(8) PRIMARY KEY, N1 NUMBER(15,2), N2 NUMBER(15,2), "
                 "N3 NUMBER(15,2), N4 NUMBER(15,2), N5 NUMBER(8), N6 NUMBER(8), N7 NUMBER(4), "
                 "N8 NUMBER(15,4), N9 NUMBER, T1 VARCHAR2(40), T2 VARCHAR2(40), T3 VARCHAR2(40), "
                 "T4 VARCHAR2(40), T5 VARCHAR2(40), T6 VARCHAR2(40), T7 VARCHAR2(40), T8 VARCHAR2(40), "
                 "T9 VARCHAR2(40), T10 VARCHAR2(40))");
        exec(db, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO BIG VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
        for (int r = 1; r <= kRows; ++r) {
            sqlite3_bind_int(st, 1, r);
            for (int c = 2; c <= kNumbers; ++c) {
                if (c == 6 || c == 7 || c == 8)
                    sqlite3_bind_int(st, c, (r * c) % 9999);
                else
                    sqlite3_bind_double(st, c, r * 1.25 + c);
            }
            for (int c = kNumbers + 1; c <= 20; ++c) {
                const QByteArray text = QStringLiteral("Texto %1 coluna %2").arg(r).arg(c).toUtf8();
                sqlite3_bind_text(st, c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec(db, "COMMIT");
        sqlite3_close(db);
    }
    static void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    QTemporaryDir dir_;
};

// The driver opens its sessions without SQLite's per-call locking (one thread per session);
// the raw side does the same so that both pay the same for SQLite itself.
sqlite3* openRaw()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(BenchDatabase::instance().path().toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    return db;
}

// Heap in use: malloc's blocks, its own mappings and the row arenas' mappings.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + Arena::mappedBytes();
}

void BM_FetchRawSqlite(benchmark::State& state)
{
    sqlite3* db = openRaw();
    std::size_t rawBytes = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
        rawBytes = 0;
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 20; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sum += double(sqlite3_column_int64(st, c)); rawBytes += 8; break;
                case SQLITE_FLOAT: sum += sqlite3_column_double(st, c); rawBytes += 8; break;
                case SQLITE_TEXT:
                    sum += *sqlite3_column_text(st, c);
                    rawBytes += std::size_t(sqlite3_column_bytes(st, c));
                    break;
                default: break;
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["raw_MB"] = double(rawBytes) / 1e6;
    sqlite3_close(db);
}
BENCHMARK(BM_FetchRawSqlite)->Unit(benchmark::kMillisecond);

void BM_FetchQueryOpen(benchmark::State& state)
{
    Connection connection;
    connection.setParam(QStringLiteral("Database"), BenchDatabase::instance().path());
    connection.open();
    Query q(&connection);
    q.setSql(QString::fromLatin1(kSelect));
    std::size_t grown = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        q.open();
        grown = heapInUse() - before;
        benchmark::DoNotOptimize(q.recordCount());
        state.PauseTiming();
        q.close();
        state.ResumeTiming();
    }
    state.counters["query_MB"] = double(grown) / 1e6;
}
BENCHMARK(BM_FetchQueryOpen)->Unit(benchmark::kMillisecond);

// Each round writes a new value into N1 of the first kUpdates rows.
void BM_ApplyRawSqlite(benchmark::State& state)
{
    sqlite3* db = openRaw();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE BIG SET N1 = ? WHERE ID = ?", -1, &st, nullptr);
    int round = 0;
    for (auto _ : state) {
        ++round;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int r = 1; r <= kUpdates; ++r) {
            sqlite3_bind_double(st, 1, r + round * 0.5);
            sqlite3_bind_int(st, 2, r);
            sqlite3_step(st);
            if (sqlite3_changes(db) != 1)
                state.SkipWithError("row not found");
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_ApplyRawSqlite)->Unit(benchmark::kMillisecond);

void BM_ApplyQueryUpdates(benchmark::State& state)
{
    Connection connection;
    connection.setParam(QStringLiteral("Database"), BenchDatabase::instance().path());
    connection.open();
    Query q(&connection);
    q.setSql(QString::fromLatin1(kSelect) + QStringLiteral(" WHERE ID <= :LAST ORDER BY ID"));
    q.paramByName("LAST").setAsInteger(kUpdates);
    q.setCachedUpdates(true);
    q.setUpdateTable(QStringLiteral("BIG"));
    q.open();
    q.fieldByName("ID").setFlags(FieldFlag::InUpdate | FieldFlag::InWhere | FieldFlag::InKey);
    Field& n1 = q.fieldByName("N1");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        q.disableControls();
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            n1.setAsFloat(q.recNo() + round * 0.75);
            q.post();
        }
        q.enableControls();
        state.ResumeTiming();
        Transaction work(connection);
        q.applyUpdates();
        work.commit();
        q.commitUpdates();
    }
}
BENCHMARK(BM_ApplyQueryUpdates)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace erp
