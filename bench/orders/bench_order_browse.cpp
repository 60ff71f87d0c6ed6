// The order browser on the 1M-order demo, reading its list as it is shown, beside the raw
// SQLite bound in the same run:
//   FirstRows/Window   - Localiza over a month (0), a year (1) and every period (2), until the
//                        grid holds its first rows vs FirstRows/Raw: the first 50 rows of
//                        the same search stepped raw
//   Count/Window       - the count and sums of the result under the list, which follow the
//                        first rows, vs Count/Raw: the same aggregate over the orders' table
//   LastRowOfYear/Window - a year's search and a move to its last row
//                        vs LastRowOfYear/Raw: every row of that year stepped raw
//   LastOrder/Window   - over a year (1) and every period (2), Ctrl+End on the list once its count
//                        is shown: the grid reads up to the last order (the progress window
//                        past a second) vs LastOrder/Query: the list's query read to its last
//                        row, and LastOrder/Raw: every row of that search stepped raw
//   Memory             - resident memory after a year's search against after a month's
#include "demo_orders_session.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/model/order_statements.h"
#include "platform/data/query.h"
#include "platform/erpdb/schema/erp_database.h"
#include "platform/erpdb/session.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_grid.h"
#include "support/order_browse_raw.h"

#include <QKeyEvent>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

using bench::session;
using erp::TDateTime;

const TDateTime kHoje = TDateTime::fromParts(2025, 3, 15);

// 0: the last 30 days, 1: the last year, 2: every period.
TDateTime inicio(std::int64_t periodo)
{
    switch (periodo) {
    case 0: return kHoje.addDays(-30);
    case 1: return kHoje.addDays(-365);
    default: return TDateTime::fromParts(1900, 1, 1);
    }
}

void busca(TF_OrdemCompraDireta& window, std::int64_t periodo)
{
    window.edtDateInicial->setDate(inicio(periodo));
    window.edtDateFinal->setDate(kHoje);
    window.btnLocaliza->click();
}

void BM_FirstRowsWindow(benchmark::State& state)
{
    session();
    TF_OrdemCompraDireta window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        busca(window, state.range(0));
        benchmark::DoNotOptimize(window.cxGridPrincipal->gridModel().rowCount());
    }
    state.counters["rows_read"] = window.MainTable->recordCount();
    state.counters["grid_rows"] = window.cxGridPrincipal->gridModel().rowCount();
}
BENCHMARK(BM_FirstRowsWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same search below the window: the list's query alone, reading on demand.
void BM_FirstRowsQuery(benchmark::State& state)
{
    erp::Query q(&session().library->DBXConnection);
    q.setSql(orders::sqlOrdemCompraDireta());
    q.setFetchMode(erp::Query::FetchMode::OnDemand, 100);
    for (auto _ : state) {
        bench::abreLista(q, inicio(state.range(0)), kHoje);
    }
    state.counters["rows_read"] = q.recordCount();
}
BENCHMARK(BM_FirstRowsQuery)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// Below the data layer: the embedded database's cursor, its first 100 rows.
void BM_FirstRowsEngine(benchmark::State& state)
{
    const auto& buyer = session().credentials.users.front();
    auto engine = erp::erpdb::schema::openErpSession(session().path, buyer.name, buyer.password,
                                                     session().credentials.rolePassword, 1);
    const QString sql = orders::sqlOrdemCompraDireta().join(QLatin1Char('\n'));
    for (auto _ : state) {
        auto cursor = engine->open(sql, {{QStringLiteral("CODIGO_EMPRESA"), 1.0},
                                         {QStringLiteral("DATA_INICIAL"), inicio(state.range(0))},
                                         {QStringLiteral("DATA_FINAL"), kHoje},
                                         {QStringLiteral("ORIGEM"), QStringLiteral("C")},
                                         {QStringLiteral("ID_ORDEM_VENDA"), 0.0}});
        for (int i = 0; i < 100 && cursor->next(); ++i)
            benchmark::DoNotOptimize(cursor->value(0));
    }
}
BENCHMARK(BM_FirstRowsEngine)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

const std::string kBrowseRaw = std::string(kBrowseRawSelect) + kBrowseRawCompanyPeriod + kBrowseRawOrder;

// Steps the raw search over a period: up to `limit` rows (0: all), every column read.
class RawSearch {
public:
    RawSearch()
    {
        sqlite3_open_v2(QFile::encodeName(session().path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        if (sqlite3_prepare_v2(db_, kBrowseRaw.c_str(), -1, &st_, nullptr) != SQLITE_OK)
            error_ = sqlite3_errmsg(db_);
    }
    ~RawSearch()
    {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    RawSearch(const RawSearch&) = delete;
    RawSearch& operator=(const RawSearch&) = delete;
    const std::string& error() const { return error_; }

    std::int64_t run(std::int64_t periodo, std::int64_t limit)
    {
        sqlite3_bind_int64(st_, 1, 1);
        sqlite3_bind_double(st_, 2, inicio(periodo).days);
        sqlite3_bind_double(st_, 3, kHoje.days);
        sqlite3_bind_double(st_, 4, kHoje.days);
        std::int64_t rows = 0;
        while ((limit == 0 || rows < limit) && sqlite3_step(st_) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st_); ++c)
                benchmark::DoNotOptimize(sqlite3_column_value(st_, c));
            ++rows;
        }
        sqlite3_reset(st_);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    std::string error_;
};

// Steps the raw search over a period as often as the benchmark runs.
void runRaw(benchmark::State& state, std::int64_t periodo, std::int64_t limit)
{
    RawSearch raw;
    if (!raw.error().empty()) {
        state.SkipWithError(raw.error().c_str());
        return;
    }
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = raw.run(periodo, limit);
    state.counters["rows_read"] = double(rows);
}

void BM_FirstRowsRaw(benchmark::State& state)
{
    runRaw(state, state.range(0), 50);
}
BENCHMARK(BM_FirstRowsRaw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The count and sums under the list, which follow its first rows.
void BM_CountWindow(benchmark::State& state)
{
    session();
    TF_OrdemCompraDireta window;
    window.show();
    busca(window, state.range(0));
    for (auto _ : state)
        window.atualizaResumo();
}
BENCHMARK(BM_CountWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_CountRaw(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(session().path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT COUNT(*), SUM(O.FRETE), SUM(O.VALOR_TOTAL) FROM \"TAURA_MAT.ORDEM_COMPRA\" O")
                            + kBrowseRawCompanyPeriod;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    double count = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(st, 1, 1);
        sqlite3_bind_double(st, 2, inicio(state.range(0)).days);
        sqlite3_bind_double(st, 3, kHoje.days);
        if (sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_double(st, 0);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["orders"] = count;
}
BENCHMARK(BM_CountRaw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LastRowOfYearWindow(benchmark::State& state)
{
    session();
    TF_OrdemCompraDireta window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        busca(window, 1);
        window.MainTable->last();
    }
    state.counters["rows_read"] = window.MainTable->recordCount();
}
BENCHMARK(BM_LastRowOfYearWindow)->Unit(benchmark::kMillisecond);

// The same below the window: the list's query alone.
void BM_LastRowOfYearQuery(benchmark::State& state)
{
    erp::Query q(&session().library->DBXConnection);
    q.setSql(orders::sqlOrdemCompraDireta());
    q.setFetchMode(erp::Query::FetchMode::OnDemand, 100);
    for (auto _ : state) {
        bench::abreLista(q, inicio(1), kHoje);
        q.last();
    }
    state.counters["rows_read"] = q.recordCount();
}
BENCHMARK(BM_LastRowOfYearQuery)->Unit(benchmark::kMillisecond);

void BM_LastRowOfYearRaw(benchmark::State& state)
{
    runRaw(state, 1, 0);
}
BENCHMARK(BM_LastRowOfYearRaw)->Unit(benchmark::kMillisecond);

// Ctrl+End on the list with its count shown: the search and the count (timed apart, under
// Count/Window) come before, outside the time.
void BM_LastOrderWindow(benchmark::State& state)
{
    session();
    TF_OrdemCompraDireta window;
    window.show();
    QApplication::processEvents();
    erp::DataGrid& grid = *window.cxGridPrincipal;
    for (auto _ : state) {
        state.PauseTiming();
        busca(window, state.range(0));
        QApplication::processEvents();  // the count follows the first rows
        state.ResumeTiming();
        QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&grid, &ctrlEnd);
    }
    const erp::Query& q = *window.MainTable;
    state.counters["rows_read"] = q.recordCount();
    state.counters["grid_rows"] = grid.gridModel().rowCount();
    state.counters["at_last"] = q.recNo() == q.recordCount() && grid.currentIndex().row() == q.recordCount() - 1;
}
BENCHMARK(BM_LastOrderWindow)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same read below the window: the list's query alone, to its last row.
void BM_LastOrderQuery(benchmark::State& state)
{
    erp::Query q(&session().library->DBXConnection);
    q.setSql(orders::sqlOrdemCompraDireta());
    q.setFetchMode(erp::Query::FetchMode::OnDemand, 100);
    for (auto _ : state) {
        state.PauseTiming();
        bench::abreLista(q, inicio(state.range(0)), kHoje);
        state.ResumeTiming();
        q.last();
    }
    state.counters["rows_read"] = q.recordCount();
}
BENCHMARK(BM_LastOrderQuery)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LastOrderRaw(benchmark::State& state)
{
    runRaw(state, state.range(0), 0);
}
BENCHMARK(BM_LastOrderRaw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A month's search shown, then a year's: the list keeps what it read, not the result.
void BM_Memory(benchmark::State& state)
{
    session();
    double month = 0;
    double year = 0;
    for (auto _ : state) {
        TF_OrdemCompraDireta window;
        window.show();
        busca(window, 0);
        QApplication::processEvents();
        month = bench::residentMb();
        busca(window, 1);
        QApplication::processEvents();
        year = bench::residentMb();
    }
    state.counters["rss_month_MB"] = month;
    state.counters["rss_year_MB"] = year;
    state.counters["year_over_month"] = year / month;
}
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runOnDemoSession(argc, argv);
}
