// The grid's model over 100,000 query rows: what scrolling costs. Each benchmark reads every
// cell of four columns once: through GridModel::data (what the view asks for the rows it paints)
// and, side by side, the same display texts straight from the query (Query::rowValue formatted
// by the field), which is the lower bound; the raw values without formatting are shown too.

#include "platform/data/connection.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/grid_model.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace erp {
namespace {

constexpr int kRows = 100000;

struct Setup {
    QTemporaryDir dir;
    Connection connection;
    std::unique_ptr<Query> query;
    DataSource source;
    std::unique_ptr<GridModel> model;

    Setup()
    {
        connection.setParams({{QStringLiteral("DriverID"), QStringLiteral("SQLite")},
                              {QStringLiteral("Database"), dir.filePath(QStringLiteral("bench.db"))}});
        connection.open();
        connection.executeDirect(QStringLiteral(
            "CREATE TABLE ORDEM (NUMERO NUMBER(8), SITUACAO VARCHAR2(30), VALOR NUMBER(14,2), EMISSAO DATE)"));
        connection.executeDirect(QStringLiteral(
            "INSERT INTO ORDEM WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "SELECT i, CASE i % 3 WHEN 0 THEN 'Pendente' WHEN 1 THEN 'Aprovado' ELSE 'Aguardando Recebimento' END, "
            "i * 1.25, 45000 + i % 700 FROM n")
                                     .arg(kRows));
        query = std::make_unique<Query>(&connection);
        query->setSql(QStringLiteral("SELECT NUMERO, SITUACAO, VALOR, EMISSAO FROM ORDEM ORDER BY NUMERO"));
        query->open();
        query->fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
        query->fieldByName(QStringLiteral("EMISSAO")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        source.setDataSet(query.get());
        model = std::make_unique<GridModel>();
        for (const char* name : {"NUMERO", "SITUACAO", "VALOR", "EMISSAO"}) {
            GridColumn c;
            c.fieldName = QString::fromLatin1(name);
            c.caption = c.fieldName;
            model->addColumn(std::move(c));
        }
        model->setDataSource(&source);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void BM_GridModelData(benchmark::State& state)
{
    GridModel& model = *setup().model;
    const int rows = model.rowCount();
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
        }
    }
    state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(BM_GridModelData)->Unit(benchmark::kMillisecond);

void BM_QueryDisplayText(benchmark::State& state)
{
    const Query& q = *setup().query;
    const int rows = q.recordCount();
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(q.field(c).formatValue(q.rowValue(r, c)));
        }
    }
    state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(BM_QueryDisplayText)->Unit(benchmark::kMillisecond);

void BM_QueryRowValue(benchmark::State& state)
{
    const Query& q = *setup().query;
    const int rows = q.recordCount();
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(q.rowValue(r, c));
        }
    }
    state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(BM_QueryRowValue)->Unit(benchmark::kMillisecond);

// What one screen of a grid costs: 40 rows of 4 columns somewhere in the middle.
void BM_GridModelOneScreen(benchmark::State& state)
{
    GridModel& model = *setup().model;
    int top = 0;
    for (auto _ : state) {
        for (int r = top; r < top + 40; ++r) {
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
        }
        top = (top + 977) % (model.rowCount() - 40);
    }
}
BENCHMARK(BM_GridModelOneScreen)->Unit(benchmark::kMicrosecond);

// Footer sum over every row after a change (the cache is dropped by each data change).
void BM_GridFooterSum(benchmark::State& state)
{
    Setup& s = setup();
    GridColumn c;
    c.fieldName = QStringLiteral("VALOR");
    c.footerSum = true;
    GridModel model;
    model.addColumn(c);
    model.setDataSource(&s.source);
    for (auto _ : state) {
        model.columnsChanged();
        benchmark::DoNotOptimize(model.footerSum(0));
    }
}
BENCHMARK(BM_GridFooterSum)->Unit(benchmark::kMillisecond);

// Grouping every row by its situation (three groups, all open).
void BM_GridGroupLayout(benchmark::State& state)
{
    Setup& s = setup();
    GridModel model;
    GridColumn c;
    c.fieldName = QStringLiteral("NUMERO");
    model.addColumn(c);
    model.setDataSource(&s.source);
    for (auto _ : state) {
        model.setGroupFields({QStringLiteral("SITUACAO")});
        model.expandAll();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_GridGroupLayout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace erp
