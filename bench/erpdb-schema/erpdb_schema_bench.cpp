// The demo data load and the order browser's statement over the order view, each beside its
// lower bound through the raw SQLite API in the same run. The browser's statement runs for
// three searches (argument 0: company 1's last 30 days; 1: the purchases of one sales order,
// mode "O"; 2: every company's last 30 days); its label shows SQLite's plan for the binds.
//
// The database is built once per run with ERP_BENCH_ORDERS orders (default 200000) in a
// temporary folder; its build time is reported as the counter "build_s" of BM_DemoCreate.
// ERP_BENCH_DB and ERP_BENCH_CREDENTIALS name a demo database made by "erpdb create --demo"
// (and its credentials file) to use instead; its clock must be pinned to 15/03/2025 10:00.

#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/credentials.h"
#include "platform/erpdb/schema/demo/demo_database.h"
#include "platform/erpdb/schema/erp_database.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/session_impl.h"
#include "support/order_browse_raw.h"
#include "support/order_browse_statement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace erp;
using namespace erp::erpdb;

const TDateTime kToday = TDateTime::fromParts(2025, 3, 15, 10, 0);

struct Demo {
    QTemporaryDir dir;
    QString path;
    schema::Credentials credentials;
    std::int64_t orders = 200000;
    double buildSeconds = 0;

    Demo()
    {
        if (const char* n = std::getenv("ERP_BENCH_ORDERS"))
            orders = std::atoll(n);
        const char* existing = std::getenv("ERP_BENCH_DB");
        const char* credentialsFile = std::getenv("ERP_BENCH_CREDENTIALS");
        if (existing && credentialsFile) {
            path = QFile::decodeName(existing);
            credentials = schema::readCredentialsFile(QFile::decodeName(credentialsFile));
            return;
        }
        path = dir.filePath(QStringLiteral("bench.erpdb"));
        credentials = schema::createDemoCredentials();
        QElapsedTimer timer;
        timer.start();
        schema::createDemoDatabase(path, credentials, {.orders = orders, .seed = 1, .today = kToday});
        buildSeconds = double(timer.elapsed()) / 1000.0;
        Database(path).pinClock(kToday);
    }
};

Demo& demo()
{
    static Demo d;
    return d;
}

// The browser's searches: a company's 30 days, the purchases of one sales order ("O" mode),
// and every company's 30 days (company 0).
enum class Search { Company, SalesOrder, AllCompanies };

struct SearchCase {
    QString name;
    BindList binds;
    QByteArray rawSql;
};

// A sales order with purchase orders in the demo data, the first one by number.
double demoSalesOrder(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT MIN(ID_ORDEM_VENDA) FROM \"TAURA_MAT.ORDEM_COMPRA\"", -1, &st, nullptr);
    double id = 0;
    if (sqlite3_step(st) == SQLITE_ROW) id = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return id;
}

SearchCase searchCase(Search search)
{
    const TDateTime today = kToday.datePart();
    BindList binds{{QStringLiteral("CODIGO_EMPRESA"), 1.0},
                   {QStringLiteral("DATA_INICIAL"), today.addDays(-30)},
                   {QStringLiteral("DATA_FINAL"), today},
                   {QStringLiteral("ORIGEM"), QStringLiteral("C")},
                   {QStringLiteral("ID_ORDEM_VENDA"), 0.0}};
    QByteArray where = kBrowseRawCompanyPeriod;
    QString name = QStringLiteral("company 1, 30 days");
    if (search == Search::SalesOrder) {
        binds[3].value = QStringLiteral("O");
        binds[4].value = demoSalesOrder(demo().path);
        where = " WHERE O.DIRETA = 1 AND O.ID_ORDEM_VENDA = ?5";
        name = QStringLiteral("one sales order");
    } else if (search == Search::AllCompanies) {
        binds[0].value = 0.0;
        where = " WHERE O.DIRETA = 1 AND O.DATA_EMISSAO BETWEEN ?2 AND ?3";
        name = QStringLiteral("every company, 30 days");
    }
    return {name, binds, kBrowseRawSelect + where + kBrowseRawOrder};
}

// Binds a raw search's parameters from its engine binds.
void bindRaw(sqlite3_stmt* st, const BindList& binds)
{
    sqlite3_bind_double(st, 1, binds[0].value.toDouble());
    sqlite3_bind_double(st, 2, binds[1].value.toDateTime().days);
    sqlite3_bind_double(st, 3, binds[2].value.toDateTime().days);
    sqlite3_bind_double(st, 4, kToday.datePart().days);
    sqlite3_bind_double(st, 5, binds[4].value.toDouble());
}

// The raw side reads with the page cache the engine gives its connections (it bounds a sort's
// memory too), so that both sides sort in memory.
sqlite3* openRaw()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(demo().path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
    return db;
}

// One value as text, the same for the engine's typed value and SQLite's stored one.
QString comparable(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Null:
    case Variant::Type::Empty: return QStringLiteral("NULL");
    case Variant::Type::Text: return QLatin1Char('\'') + v.toString();
    case Variant::Type::DateTime: return QString::number(v.toDateTime().days, 'g', 17);
    default: return QString::number(v.toDouble(), 'g', 17);
    }
}

QString comparable(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL: return QStringLiteral("NULL");
    case SQLITE_TEXT:
        return QLatin1Char('\'') + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                     sqlite3_column_bytes(st, c));
    default: return QString::number(sqlite3_column_double(st, c), 'g', 17);
    }
}

// Runs both sides once and compares their rows, value by value, in order. Empty when equal.
QString compareSides(Session& s, sqlite3* db, const SearchCase& search)
{
    const ResultSet engine = s.query(kBrowse, search.binds);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, search.rawSql.constData(), -1, &st, nullptr);
    bindRaw(st, search.binds);
    QString problem;
    std::size_t row = 0;
    while (problem.isEmpty() && sqlite3_step(st) == SQLITE_ROW) {
        if (row >= engine.rows.size()) {
            problem = QStringLiteral("the engine returned %1 rows, raw SQLite more").arg(engine.rows.size());
            break;
        }
        const auto& values = engine.rows[row];
        if (int(values.size()) != sqlite3_column_count(st))
            problem = QStringLiteral("%1 columns against %2").arg(values.size()).arg(sqlite3_column_count(st));
        for (int c = 0; problem.isEmpty() && c < int(values.size()); ++c)
            if (comparable(values[size_t(c)]) != comparable(st, c))
                problem = QStringLiteral("row %1, column %2: %3 against %4")
                              .arg(row)
                              .arg(engine.columns[size_t(c)].name, comparable(values[size_t(c)]), comparable(st, c));
        ++row;
    }
    if (problem.isEmpty() && row != engine.rows.size())
        problem = QStringLiteral("the engine returned %1 rows, raw SQLite %2").arg(engine.rows.size()).arg(row);
    if (problem.isEmpty() && row == 0) problem = QStringLiteral("no rows: the search finds nothing to compare");
    sqlite3_finalize(st);
    return problem;
}

std::unique_ptr<Session> buyerSession()
{
    Demo& d = demo();
    const schema::Account& buyer = d.credentials.users.front();
    return schema::openErpSession(d.path, buyer.name, buyer.password, d.credentials.rolePassword, 1);
}

void BM_DemoCreate(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(demo().path);
    state.counters["orders"] = double(demo().orders);
    state.counters["build_s"] = demo().buildSeconds;
}
BENCHMARK(BM_DemoCreate)->Iterations(1)->Unit(benchmark::kSecond);

// Lower bound of the load: the same number of order rows through one prepared INSERT of
// constant values, no generation and no other tables.
void BM_RawOrderInsert(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("raw.db")));
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(file.constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                         "CREATE TABLE IF NOT EXISTS O (A INTEGER, N INTEGER, E INTEGER, D REAL, V REAL, S TEXT,"
                         " PRIMARY KEY (A, N)); CREATE INDEX IF NOT EXISTS OE ON O (E, D); DELETE FROM O;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO O VALUES (?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (std::int64_t i = 1; i <= demo().orders; ++i) {
            sqlite3_bind_int64(st, 1, 2024);
            sqlite3_bind_int64(st, 2, i);
            sqlite3_bind_int64(st, 3, 1 + i % 3);
            sqlite3_bind_double(st, 4, 45000.0 + double(i) / 1000.0);
            sqlite3_bind_double(st, 5, 123.45);
            sqlite3_bind_text(st, 6, "2024/1", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    state.counters["orders"] = double(demo().orders);
}
BENCHMARK(BM_RawOrderInsert)->Iterations(1)->Unit(benchmark::kSecond);

// The browser's statement through the engine, every value of every row read through the
// cursor, as the data layer reads them. The first run of each search checks that both sides
// return the same rows.
void BM_BrowseEngine(benchmark::State& state)
{
    const SearchCase search = searchCase(Search(state.range(0)));
    auto s = buyerSession();
    {
        sqlite3* db = openRaw();
        const QString problem = compareSides(*s, db, search);
        sqlite3_close(db);
        if (!problem.isEmpty()) {
            state.SkipWithError(("engine and raw SQLite differ: " + problem).toStdString().c_str());
            return;
        }
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto cursor = s->open(kBrowse, search.binds);
        const int columns = int(cursor->columns().size());
        rows = 0;
        while (cursor->next()) {
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(cursor->value(c));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
    state.SetLabel((search.name + QStringLiteral(": ") + s->impl().queryPlan(kBrowse, search.binds).join(QStringLiteral("; ")))
                       .toStdString());
}
BENCHMARK(BM_BrowseEngine)
    ->Arg(int(Search::Company))
    ->Arg(int(Search::SalesOrder))
    ->Arg(int(Search::AllCompanies))
    ->Unit(benchmark::kMillisecond);

// The lower bound: the hand-written statement, every value read as its stored type.
void BM_BrowseRawSqlite(benchmark::State& state)
{
    const SearchCase search = searchCase(Search(state.range(0)));
    sqlite3* db = openRaw();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, search.rawSql.constData(), -1, &st, nullptr);
    std::size_t rows = 0;
    for (auto _ : state) {
        bindRaw(st, search.binds);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
                    break;
                default: break;
                }
            }
            ++rows;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
    state.SetLabel(search.name.toStdString());
}
BENCHMARK(BM_BrowseRawSqlite)
    ->Arg(int(Search::Company))
    ->Arg(int(Search::SalesOrder))
    ->Arg(int(Search::AllCompanies))
    ->Unit(benchmark::kMillisecond);

}  // namespace
