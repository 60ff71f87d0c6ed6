// The order browser's month on the server engine, each side in the same run: the data layer's
// fetch (a Query over the module's driver), the engine's cursor, the translated statement
// through raw libpq (the data layer's lower bound), and the same search written by hand for
// PostgreSQL on the stored tables (the translation's lower bound). The list read on demand: its
// first row set over a month, a year and every period against the first 50 rows of the
// hand-written search, a year's last row against every row of it, and the last order as the
// order list reads it for Ctrl+End against every row of a year's and of every period's search.
// And numbering: 8 sessions taking order numbers at once.
//
// ERP_BENCH_SERVER is the owner's URL of a cluster (bench/run starts a local one when it is not
// set). The demo database is built there once per run with ERP_BENCH_ORDERS orders (default
// 200000); ERP_BENCH_SERVER_DB and ERP_BENCH_CREDENTIALS name one made by "erpdb create URL
// --demo" (clock pinned to 15/03/2025 10:00) to use instead.

#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/ora_driver.h"
#include "platform/erpdb/schema/credentials.h"
#include "platform/erpdb/schema/demo/demo_database.h"
#include "platform/erpdb/schema/erp_database.h"
#include "platform/erpdb/schema/routines/erp_routines.h"
#include "platform/erpdb/server/pg_handle.h"
#include "platform/erpdb/server/server_session.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/sql/parser.h"
#include "platform/widgets/grid_reading.h"
#include "support/order_browse_raw.h"
#include "support/order_browse_statement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace {

using namespace erp;
using namespace erp::erpdb;

const TDateTime kToday = TDateTime::fromParts(2025, 3, 15, 10, 0);
constexpr const char* kBuyer = "COMPRADOR";

struct Demo {
    QString url;
    schema::Credentials credentials;
    std::int64_t orders = 200000;
    double buildSeconds = 0;

    Demo()
    {
        schema::registerErpRoutines();
        if (const char* n = std::getenv("ERP_BENCH_ORDERS")) orders = std::atoll(n);
        const char* existing = std::getenv("ERP_BENCH_SERVER_DB");
        const char* credentialsFile = std::getenv("ERP_BENCH_CREDENTIALS");
        if (existing && credentialsFile) {
            url = QString::fromUtf8(existing);
            credentials = schema::readCredentialsFile(QString::fromUtf8(credentialsFile));
            return;
        }
        const char* server = std::getenv("ERP_BENCH_SERVER");
        if (!server) throw Error(QStringLiteral("ERP_BENCH_SERVER names no server cluster (run through bench/run)"));
        QUrl u(QString::fromUtf8(server));
        const QString owner = u.toString();
        u.setPath(QStringLiteral("/bench_demo"));
        url = u.toString();
        {
            server::PgConnection c = server::connect(owner);
            server::exec(c.get(), "DROP DATABASE IF EXISTS bench_demo WITH (FORCE)");
        }
        credentials = schema::createDemoCredentials();
        QElapsedTimer timer;
        timer.start();
        schema::createDemoDatabase(url, credentials, {.orders = orders, .seed = 1, .today = kToday});
        buildSeconds = double(timer.elapsed()) / 1000.0;
        Database(url).pinClock(kToday);
    }
};

Demo& demo()
{
    static Demo d;
    return d;
}

// Company 1's last 30 days.
BindList monthBinds()
{
    const TDateTime today = kToday.datePart();
    return {{QStringLiteral("CODIGO_EMPRESA"), 1.0},
            {QStringLiteral("DATA_INICIAL"), today.addDays(-30)},
            {QStringLiteral("DATA_FINAL"), today},
            {QStringLiteral("ORIGEM"), QStringLiteral("C")},
            {QStringLiteral("ID_ORDEM_VENDA"), 0.0}};
}

// The hand-written search, from the one written for SQLite: the server's names, functions and
// parameters.
QByteArray handWritten()
{
    QString sql = QString::fromUtf8(kBrowseRawSelect) + QString::fromUtf8(kBrowseRawCompanyPeriod)
                  + QString::fromUtf8(kBrowseRawOrder);
    sql.replace(QRegularExpression(QStringLiteral("\"([A-Z_]+)\\.([A-Z_]+)\"")), QStringLiteral("\"\\1\".\"\\2\""));
    sql.replace(QStringLiteral("IFNULL("), QStringLiteral("COALESCE("));
    sql.replace(QRegularExpression(QStringLiteral("\\?(\\d)")), QStringLiteral("$\\1"));
    sql.replace(QStringLiteral("SELECT 0,"), QStringLiteral("SELECT 0::numeric,"));
    // The unquoted names of the stored tables' columns are upper case on the server.
    sql.replace(QRegularExpression(QStringLiteral("\\b([A-Z]+)\\.([A-Z_0-9]+)\\b")), QStringLiteral("\\1.\"\\2\""));
    sql.replace(QStringLiteral("O.\"CODIGO_EMPRESA\" || ' - '"), QStringLiteral("O.\"CODIGO_EMPRESA\"::text || ' - '"));
    return sql.toUtf8();
}

std::vector<std::optional<QByteArray>> handWrittenValues()
{
    const BindList b = monthBinds();
    return {QByteArray("1"), server::serverText(b[1].value), server::serverText(b[2].value),
            server::serverText(Variant(kToday.datePart()))};
}

std::unique_ptr<Session> buyer()
{
    return schema::openErpSession(demo().url, QLatin1String(kBuyer), demo().credentials.passwordOf(QLatin1String(kBuyer)),
                                  demo().credentials.rolePassword, 1);
}

// A raw connection as the buyer, with the module's role set.
server::PgConnection rawBuyer()
{
    server::PgConnection c = server::connect(demo().url, QLatin1String(kBuyer), demo().credentials.passwordOf(QLatin1String(kBuyer)));
    server::exec(c.get(), "SET ROLE \"TAURA_USER\"; SET search_path TO erpdb, public;"
                          " SET plan_cache_mode TO force_custom_plan; SET jit TO off");
    return c;
}

// Reads every value of a whole result, as text: the least a client can do with it.
std::size_t readAll(PGresult* r)
{
    const int rows = PQntuples(r);
    const int columns = PQnfields(r);
    for (int k = 0; k < rows; ++k)
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(PQgetvalue(r, k, c));
            benchmark::DoNotOptimize(PQgetlength(r, k, c));
        }
    return std::size_t(rows);
}

void runRaw(benchmark::State& state, const QByteArray& sql, const std::vector<std::optional<QByteArray>>& values)
{
    server::PgConnection c = rawBuyer();
    std::vector<const char*> raw;
    for (const auto& v : values) raw.push_back(v ? v->constData() : nullptr);
    server::PgResult prepared(PQprepare(c.get(), "bench", sql.constData(), int(raw.size()), nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
        state.SkipWithError(PQresultErrorMessage(prepared.get()));
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        server::PgResult r(PQexecPrepared(c.get(), "bench", int(raw.size()), raw.data(), nullptr, nullptr, 0));
        rows = readAll(r.get());
    }
    state.counters["rows"] = double(rows);
}

// The module's connection to the demo as the buyer, as the data layer's benchmarks use it.
struct BuyerConnection {
    Connection connection;
    BuyerConnection()
    {
        erpdb::registerOraDriver();
        connection.setParam(QStringLiteral("DriverID"), QStringLiteral("Ora"));
        connection.setParam(QStringLiteral("Database"), demo().url);
        connection.setParam(QStringLiteral("User_Name"), QLatin1String(kBuyer));
        connection.setParam(QStringLiteral("Password"), demo().credentials.passwordOf(QLatin1String(kBuyer)));
        connection.open();
        connection.executeDirect(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY ") + demo().credentials.rolePassword);
        connection.executeDirect(QStringLiteral("BEGIN TAURA.SET_NLS_PARAMETERS; TAURA.PKG_TAURA.SET_EMPRESA(1); END;"));
    }
};

// The data layer: the browser's Query over the module's driver, every row fetched.
void BM_ServerBrowseDataLayer(benchmark::State& state)
{
    BuyerConnection c;
    Query q(&c.connection);
    q.setSql(kBrowse);
    for (const Bind& b : monthBinds()) q.paramByName(b.name).setValue(b.value);
    int rows = 0;
    for (auto _ : state) {
        q.open();
        rows = q.recordCount();
        state.PauseTiming();
        q.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ServerBrowseDataLayer)->Unit(benchmark::kMillisecond);

// The engine's cursor, every value read.
void BM_ServerBrowseEngine(benchmark::State& state)
{
    auto s = buyer();
    const BindList binds = monthBinds();
    std::size_t rows = 0;
    for (auto _ : state) {
        auto cursor = s->open(kBrowse, binds);
        const int columns = int(cursor->columns().size());
        rows = 0;
        while (cursor->next()) {
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(cursor->value(c));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ServerBrowseEngine)->Unit(benchmark::kMillisecond);

// The translated statement through raw libpq: the data layer's lower bound.
void BM_ServerBrowseTranslatedRaw(benchmark::State& state)
{
    auto session = server::ServerSession::logon(demo().url, QLatin1String(kBuyer), demo().credentials.passwordOf(QLatin1String(kBuyer)), QString());
    session->execute(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY ") + demo().credentials.rolePassword, {});
    const sql::Statement st = sql::parseStatement(kBrowse);
    const sql::Translation t = sql::translateStatement(st, *session);
    const BindList binds = monthBinds();
    std::vector<std::optional<QByteArray>> values;
    for (const QString& p : t.params)
        for (const Bind& b : binds)
            if (b.name == p) values.push_back(server::serverText(b.value));
    runRaw(state, t.sql, values);
}
BENCHMARK(BM_ServerBrowseTranslatedRaw)->Unit(benchmark::kMillisecond);

// The same search written by hand for PostgreSQL: the translation's lower bound.
void BM_ServerBrowseHandWritten(benchmark::State& state)
{
    demo();
    runRaw(state, handWritten(), handWrittenValues());
}
BENCHMARK(BM_ServerBrowseHandWritten)->Unit(benchmark::kMillisecond);

// The list read on demand over a month (0), a year (1) and every period (2) of company 1.
TDateTime periodStart(std::int64_t period)
{
    const TDateTime today = kToday.datePart();
    return period == 0 ? today.addDays(-30) : period == 1 ? today.addDays(-365) : TDateTime::fromParts(1900, 1, 1);
}

BindList periodBinds(std::int64_t period)
{
    BindList b = monthBinds();
    b[1].value = periodStart(period);
    return b;
}

// The list's query reading on demand: its first row set.
void BM_ServerFirstRowsDataLayer(benchmark::State& state)
{
    BuyerConnection c;
    Query q(&c.connection);
    q.setSql(kBrowse);
    q.setFetchMode(Query::FetchMode::OnDemand, 100);
    for (const Bind& b : periodBinds(state.range(0))) q.paramByName(b.name).setValue(b.value);
    for (auto _ : state) {
        q.open();
        state.PauseTiming();
        q.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServerFirstRowsDataLayer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Its bound: the first 50 rows of the hand-written search through raw libpq.
void BM_ServerFirstRowsRaw(benchmark::State& state)
{
    std::vector<std::optional<QByteArray>> values = handWrittenValues();
    values[1] = server::serverText(Variant(periodStart(state.range(0))));
    runRaw(state, handWritten() + " LIMIT 50", values);
}
BENCHMARK(BM_ServerFirstRowsRaw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A year's search moved to its last row, against the raw fetch of every row of that year.
void BM_ServerLastRowOfYearDataLayer(benchmark::State& state)
{
    BuyerConnection c;
    Query q(&c.connection);
    q.setSql(kBrowse);
    q.setFetchMode(Query::FetchMode::OnDemand, 100);
    for (const Bind& b : periodBinds(1)) q.paramByName(b.name).setValue(b.value);
    int rows = 0;
    for (auto _ : state) {
        q.open();
        q.last();
        rows = q.recordCount();
        state.PauseTiming();
        q.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ServerLastRowOfYearDataLayer)->Unit(benchmark::kMillisecond);

void BM_ServerLastRowOfYearRaw(benchmark::State& state)
{
    std::vector<std::optional<QByteArray>> values = handWrittenValues();
    values[1] = server::serverText(Variant(periodStart(1)));
    runRaw(state, handWritten(), values);
}
BENCHMARK(BM_ServerLastRowOfYearRaw)->Unit(benchmark::kMillisecond);

// The list's query read to its last row as the order list reads it for Ctrl+End (in steps
// that grow with the rows read, each a part of its own on the server), over a year (1) and
// every period (2), against the raw fetch of every row of that search.
void BM_ServerLastOrderGridReading(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_erpdb_server";
    char* argv[] = {name, nullptr};
    const QApplication app(argc, argv);  // for the reading's wait cursor
    BuyerConnection c;
    Query q(&c.connection);
    q.setSql(kBrowse);
    q.setFetchMode(Query::FetchMode::OnDemand, 100);
    for (const Bind& b : periodBinds(state.range(0))) q.paramByName(b.name).setValue(b.value);
    // As far as the result goes; no progress window in a benchmark.
    constexpr int kFar = 1'000'000'000;
    const GridReadTiming noWindow{.windowAfterMs = std::numeric_limits<long long>::max()};
    int rows = 0;
    for (auto _ : state) {
        q.open();
        readRowsUpTo(q, kFar, noWindow);
        rows = q.recordCount();
        state.PauseTiming();
        q.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ServerLastOrderGridReading)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ServerLastOrderRaw(benchmark::State& state)
{
    std::vector<std::optional<QByteArray>> values = handWrittenValues();
    values[1] = server::serverText(Variant(periodStart(state.range(0))));
    runRaw(state, handWritten(), values);
}
BENCHMARK(BM_ServerLastOrderRaw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 8 workstations numbering orders at once: a number from the sequence and its order, each
// committed; items are numbers taken.
void BM_ServerNumbering8Sessions(benchmark::State& state)
{
    constexpr int kSessions = 8;
    constexpr int kEach = 50;
    std::vector<std::unique_ptr<Session>> sessions;
    for (int k = 0; k < kSessions; ++k) sessions.push_back(buyer());
    std::int64_t taken = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (auto& s : sessions)
            threads.emplace_back([&s] {
                for (int k = 0; k < kEach; ++k) {
                    s->startTransaction();
                    const Variant n = s->query(QStringLiteral("SELECT TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA.NEXTVAL FROM DUAL")).rows.at(0).at(0);
                    s->execute(QStringLiteral("INSERT INTO TAURA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA,"
                                              " SEQUENCIAL_ORDEM_COMPRA, CODIGO_EMPRESA, DATA_EMISSAO) VALUES (2099, :N, :N, 1, SYSDATE)"),
                               {{QStringLiteral("N"), n}});
                    s->commit();
                }
            });
        for (auto& t : threads) t.join();
        taken += kSessions * kEach;
    }
    state.SetItemsProcessed(taken);
}
BENCHMARK(BM_ServerNumbering8Sessions)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo's build through COPY, reported once.
void BM_ServerDemoBuild(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(demo().orders);
    state.counters["build_s"] = demo().buildSeconds;
    state.counters["orders"] = double(demo().orders);
}
BENCHMARK(BM_ServerDemoBuild)->Iterations(1);

}  // namespace
