// The purchase order document of 50 orders of 20 items each into one PDF, beside its lower
// bound: the same statements alone through the data layer (the main query, and per order and
// item the queries the document reads), so that layout and PDF writing show as what they add.
//
//   Documento/Queries     the document's statements only
//   Documento/Layout      statements and layout into pages (no file)
//   Documento/Pdf         statements, layout and the PDF file: the whole production

#include "module/global_library.h"
#include "module/helpers.h"
#include "orders/dispatch/ordem_compra_documento.h"
#include "platform/data/query.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kOrders = 50;
constexpr int kItems = 20;

// One database and session for every benchmark of the run.
struct Ambiente {
    Ambiente()
    {
        for (int o = 0; o < kOrders; ++o) {
            erp::erpdb::testing::OrderRow row{.situation = erp::erpdb::testing::Situation::Aprovado};
            for (int i = 0; i < kItems; ++i)
                row.items.push_back({.quantidade = 1.0 + i, .valorUnitario = 10.0 + o});
            row.installments = {{.valor = 100}, {.valor = 200}};
            const auto key = fx.order(row);
            ordens.push_back({double(key.ano), double(key.numero)});
        }
        setenv("ERP_ROLE_PASSWORD", fx.rolePassword().toUtf8().constData(), 1);
        setenv("ERP_MODULE_SETTINGS", dir.filePath(QStringLiteral("none.ini")).toLocal8Bit().constData(), 1);
        Global_Library = &library;
        library.connect({fx.path(), QStringLiteral("COMPRADOR"), fx.password(QStringLiteral("COMPRADOR")),
                         QStringLiteral("1")});
    }
    ~Ambiente() { Global_Library = nullptr; }

    erp::erpdb::testing::ErpFixture fx;
    QTemporaryDir dir;
    TGlobal_Library library;
    std::vector<orders::OrdemDocumento> ordens;
};

Ambiente& ambiente()
{
    static Ambiente a;
    return a;
}

void reabre(erp::Query& q, std::initializer_list<std::pair<const char*, double>> params)
{
    q.close();
    for (const auto& [nome, valor] : params)
        q.paramByName(QLatin1String(nome)).setAsFloat(valor);
    q.open();
}

// The statements the document runs, in its order, without building any band.
void BM_DocumentoQueries(benchmark::State& state)
{
    Ambiente& a = ambiente();
    orders::OrdemCompraDocumento doc;
    int linhas = 0;
    for (auto _ : state) {
        LimpaClausulaIn(1);
        for (const auto& o : a.ordens)
            InsereClausulaIn(1, erp::Variant(o.numero));
        doc.Abre(1, 0, a.ordens.front().ano);
        erp::Query& r = *doc.Q_Relatorio;
        linhas = r.recordCount();
        double ordemAtual = -1;
        for (r.first(); !r.eof(); r.next()) {
            const double ano = r.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
            const double numero = r.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
            if (numero != ordemAtual) {
                ordemAtual = numero;
                reabre(*doc.Q_PagamentoCompra, {{"formato_condicao_pagamento", 0}, {"ano_ordem_compra", ano}, {"numero_ordem_compra", numero}});
                reabre(*doc.Q_CondicaoFE, {{"empresa", 1}, {"ano", ano}, {"numero", numero}});
                reabre(*doc.Q_CondicaoF, {{"empresa", 1}});
                reabre(*doc.QR_Obs, {{"ano", ano}, {"numero", numero}});
            }
            reabre(*doc.Q_Solicitacao, {{"ANO_ORDEM_COMPRA", ano}, {"NUMERO_ORDEM_COMPRA", numero},
                                        {"MATERIAL", r.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat()}});
        }
    }
    state.counters["rows"] = linhas;
}
BENCHMARK(BM_DocumentoQueries)->Name("Documento/Queries")->Unit(benchmark::kMillisecond);

void BM_DocumentoLayout(benchmark::State& state)
{
    Ambiente& a = ambiente();
    orders::OrdemCompraDocumento doc;
    std::size_t paginas = 0;
    for (auto _ : state) {
        const auto producao = doc.GeraOrdens(a.ordens);
        paginas = producao.documento.pages.size();
    }
    state.counters["pages"] = double(paginas);
}
BENCHMARK(BM_DocumentoLayout)->Name("Documento/Layout")->Unit(benchmark::kMillisecond);

void BM_DocumentoPdf(benchmark::State& state)
{
    Ambiente& a = ambiente();
    orders::OrdemCompraDocumento doc;
    doc.AtualizarOrdemCompra = nullptr;  // the same orders again and again: marking is not measured
    const QString pdf = a.dir.filePath(QStringLiteral("ORDEM_COMPRA.PDF"));
    for (auto _ : state) {
        const auto producao = doc.GeraOrdens(a.ordens);
        doc.GravaPdf(producao, pdf);
    }
}
BENCHMARK(BM_DocumentoPdf)->Name("Documento/Pdf")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
