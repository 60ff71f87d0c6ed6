// The order browser on a large demo database: showing the window and a 30-day search of one
// company, beside the same statement through the raw SQLite API in the same run, and the
// memory the open browser takes.
//
// ERP_BENCH_DB and ERP_BENCH_CREDENTIALS name a demo database made by
//   erpdb create PATH --demo --orders 1000000 --credentials FILE
// (see demo_orders_session.h).

#include "demo_orders_session.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/model/order_statements.h"
#include "platform/data/query.h"
#include "platform/erpdb/schema/erp_database.h"
#include "platform/erpdb/session.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_grid.h"
#include "support/order_browse_raw.h"

#include <QApplication>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using erp::TDateTime;
using bench::kEmptyProcessAnonymousMb;
using bench::kEmptyProcessMb;
using bench::anonymousMb;
using bench::residentMb;
using bench::session;

// 30-day periods over the demo's years, ending on the server date and going back a month each.
const TDateTime kHoje = TDateTime::fromParts(2025, 3, 15);
TDateTime fimDoPeriodo(std::int64_t i)
{
    return kHoje.addDays(-30.0 * double(i % 12));
}

void BM_BrowserMemory(benchmark::State& state)
{
    session();
    const double before = residentMb();
    std::unique_ptr<TF_OrdemCompraDireta> window;
    for (auto _ : state) {
        window = std::make_unique<TF_OrdemCompraDireta>();
        window->show();
        QApplication::processEvents();
    }
    state.counters["rows"] = double(window->MainTable->recordCount());
    state.counters["rss_above_empty_MB"] = residentMb() - kEmptyProcessMb;
    state.counters["rss_window_MB"] = residentMb() - before;
    state.counters["anon_above_empty_MB"] = anonymousMb() - kEmptyProcessAnonymousMb;
}
BENCHMARK(BM_BrowserMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Creating the window and showing it: the period, the company list and the first search.
void BM_ShowBrowser(benchmark::State& state)
{
    session();
    int rows = 0;
    for (auto _ : state) {
        auto window = std::make_unique<TF_OrdemCompraDireta>();
        window->show();
        rows = window->MainTable->recordCount();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ShowBrowser)->Unit(benchmark::kMillisecond);

// Localiza over a 30-day period of company 1, a different month each time.
void BM_SearchBrowser(benchmark::State& state)
{
    session();
    TF_OrdemCompraDireta window;
    window.show();
    std::int64_t i = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        const TDateTime fim = fimDoPeriodo(i++);
        window.edtDateInicial->setDate(fim.addDays(-30));
        window.edtDateFinal->setDate(fim);
        window.btnLocaliza->click();
        rows += window.MainTable->recordCount();
    }
    state.counters["rows"] = double(rows) / double(std::max<std::int64_t>(i, 1));
}
BENCHMARK(BM_SearchBrowser)->Unit(benchmark::kMillisecond);

// The browser's statement through the data layer alone (a query, no window): what the search
// costs below the window.
void BM_SearchQuery(benchmark::State& state)
{
    erp::Query q(&session().library->DBXConnection);
    q.setSql(orders::sqlOrdemCompraDireta());
    std::int64_t i = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        const TDateTime fim = fimDoPeriodo(i++);
        bench::abreLista(q, fim.addDays(-30), fim);
        rows += q.recordCount();
    }
    state.counters["rows"] = double(rows) / double(std::max<std::int64_t>(i, 1));
}
BENCHMARK(BM_SearchQuery)->Unit(benchmark::kMillisecond);

// The browser's statement through the embedded database's session alone: what the search
// costs below the data layer.
void BM_SearchEngine(benchmark::State& state)
{
    const auto& buyer = session().credentials.users.front();
    auto engine = erp::erpdb::schema::openErpSession(session().path, buyer.name, buyer.password,
                                                     session().credentials.rolePassword, 1);
    const QString sql = orders::sqlOrdemCompraDireta().join(QLatin1Char('\n'));
    std::int64_t i = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        const TDateTime fim = fimDoPeriodo(i++);
        const erp::erpdb::ResultSet r = engine->query(sql, {{QStringLiteral("CODIGO_EMPRESA"), 1.0},
                                                             {QStringLiteral("DATA_INICIAL"), fim.addDays(-30)},
                                                             {QStringLiteral("DATA_FINAL"), fim},
                                                             {QStringLiteral("ORIGEM"), QStringLiteral("C")},
                                                             {QStringLiteral("ID_ORDEM_VENDA"), 0.0}});
        rows += std::int64_t(r.rows.size());
    }
    state.counters["rows"] = double(rows) / double(std::max<std::int64_t>(i, 1));
}
BENCHMARK(BM_SearchEngine)->Unit(benchmark::kMillisecond);

// The same rows hand-written for SQLite, every column of every row read.
const std::string kBrowseRaw = std::string(kBrowseRawSelect) + kBrowseRawCompanyPeriod + kBrowseRawOrder;

void BM_SearchRawSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(session().path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kBrowseRaw.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    // Argument: how many periods to cycle through; 1 is the period the window shows first.
    const std::int64_t periodos = state.range(0);
    std::int64_t i = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        const TDateTime fim = fimDoPeriodo(i++ % periodos);
        sqlite3_bind_int64(st, 1, 1);
        sqlite3_bind_double(st, 2, fim.days - 30);
        sqlite3_bind_double(st, 3, fim.days);
        sqlite3_bind_double(st, 4, kHoje.days);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_value(st, c));
            ++rows;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["rows"] = double(rows) / double(std::max<std::int64_t>(i, 1));
}
BENCHMARK(BM_SearchRawSqlite)->Arg(12)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runOnDemoSession(argc, argv);
}
