// The demo data load and the order browser's statement over the order view, each beside its
// lower bound through the raw SQLite API in the same run.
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

// The order browser's statement, as the module sends it.
const QString kBrowse = QStringLiteral(
    "SELECT 0 SELECIONADO, V.*, V.CODIGO_EMPRESA || ' - ' || V.RAZAO_SOCIAL_EMPRESA DESCRICAO_EMPRESA,\n"
    "'('|| V.CIFRA || ') ' || V.DESCRICAO_MOEDA DESCRICAO_MOEDA_CIFRA\n"
    "FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA V\n"
    "WHERE V.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, V.CODIGO_EMPRESA, :CODIGO_EMPRESA)\n"
    "AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND :ORIGEM = 'C'\n"
    "OR (V.ID_ORDEM_VENDA = DECODE(NVL(:ID_ORDEM_VENDA,0),0,V.ID_ORDEM_VENDA,:ID_ORDEM_VENDA) AND :ORIGEM = 'O')\n"
    "ORDER BY V.ANO_ORDEM_COMPRA DESC,\nV.NUMERO_ORDEM_COMPRA DESC");

// The same rows hand-written for SQLite on the stored tables, with the filter the browser
// means for mode "C".
const char* kBrowseRaw = R"(
SELECT 0, O.*,
  CASE WHEN O.APROVADO = 'S' AND O.ENVIADA = 1 THEN
         CASE WHEN O.PREVISAO_ENTREGA < ?4 AND EXISTS (SELECT 1 FROM "TAURA_MAT.ITEM_COMPRA" IC
                WHERE IC.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND IC.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA
                  AND IFNULL(IC.QUANTIDADE_RECEBIDA, 0) < IC.QUANTIDADE)
              THEN 'Recebimento em Atraso' ELSE 'Aguardando Recebimento' END
       WHEN O.APROVADO = 'S' THEN 'Aprovado'
       WHEN O.WORKFLOW = 1 THEN
         CASE WHEN (SELECT H.RESPOSTA FROM "TAURA_GER.HISTORICO_WORKFLOW" H WHERE H.ID_TABELA_BASE = 2
                      AND H.CHAVE = O.SEQUENCIAL_ORDEM_COMPRA ORDER BY H.ID_HISTORICO_WORKFLOW DESC LIMIT 1) = 'R'
              THEN 'Reprovado' ELSE 'Liberado Aprovação' END
       ELSE 'Pendente' END,
  CASE O.ORIGEM WHEN 'O' THEN 'Ordem Venda' ELSE 'Cadastro' END,
  F.RAZAO_SOCIAL, C.CODIGO, C.DESCRICAO, C.APLICACAO, C.SOLICITA_JUSTIFICATIVA, I.DESCRICAO, I.CIFRA,
  E.RAZAO_SOCIAL, L.DESCRICAO_LOCAL, T.RAZAO_SOCIAL, IFNULL(O.REDESPACHO, '0'),
  O.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL, '(' || I.CIFRA || ') ' || I.DESCRICAO
FROM "TAURA_MAT.ORDEM_COMPRA" O
LEFT JOIN "TAURA_FIS.EMPRESA" E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA
LEFT JOIN "TAURA_MAT.FORNECEDOR" F ON F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR
LEFT JOIN "TAURA_MAT.CATEGORIA_COMPRA_DIRETA" C ON C.ID_CATEGORIA_COMPRA_DIRETA = O.ID_CATEGORIA_COMPRA_DIRETA
LEFT JOIN "TAURA_FIN.INDICE" I ON I.CODIGO_INDICE = O.CODIGO_INDICE
LEFT JOIN "TAURA_MAT.LOCAL_ENTREGA" L ON L.SEQUENCIAL_LOCAL_ENTREGA = O.SEQUENCIAL_LOCAL_ENTREGA
LEFT JOIN "TAURA_VEN.TRANSPORTADORA" T ON T.SEQUENCIAL_TRANSPORTADORA = O.SEQUENCIAL_TRANSPORTADORA
WHERE O.DIRETA = 1 AND O.CODIGO_EMPRESA = ?1 AND O.DATA_EMISSAO BETWEEN ?2 AND ?3
ORDER BY O.ANO_ORDEM_COMPRA DESC, O.NUMERO_ORDEM_COMPRA DESC)";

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

void BM_BrowseEngine(benchmark::State& state)
{
    Demo& d = demo();
    const schema::Account& buyer = d.credentials.users.front();
    auto s = schema::openErpSession(d.path, buyer.name, buyer.password, d.credentials.rolePassword, 1);
    std::size_t rows = 0;
    for (auto _ : state) {
        const ResultSet r = s->query(kBrowse, {{QStringLiteral("CODIGO_EMPRESA"), 1.0},
                                               {QStringLiteral("DATA_INICIAL"), kToday.datePart().addDays(-30)},
                                               {QStringLiteral("DATA_FINAL"), kToday.datePart()},
                                               {QStringLiteral("ORIGEM"), QStringLiteral("C")},
                                               {QStringLiteral("ID_ORDEM_VENDA"), 0.0}});
        rows = r.rows.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BrowseEngine)->Unit(benchmark::kMillisecond);

void BM_BrowseRawSqlite(benchmark::State& state)
{
    Demo& d = demo();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(d.path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kBrowseRaw, -1, &st, nullptr);
    std::size_t rows = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(st, 1, 1);
        sqlite3_bind_double(st, 2, kToday.datePart().days - 30);
        sqlite3_bind_double(st, 3, kToday.datePart().days);
        sqlite3_bind_double(st, 4, kToday.datePart().days);
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_value(st, c));
            ++rows;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BrowseRawSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
