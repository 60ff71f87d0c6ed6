// The embedded ERP database against its lower bounds, in one run:
// - a browse query with joins over 1,000,000 orders, written in the ERP's dialect and run
//   through a Session (translated, typed values), beside the same query hand-written for SQLite
//   and run through the raw SQLite API with the same values read;
// - the browser's filter written with binds, with literals, and simplified by hand (the bound);
// - translating a 40-line statement, uncached and from the session's cache.

#include "platform/erpdb/database.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/session_impl.h"
#include "platform/erpdb/settings.h"
#include "platform/erpdb/sql/column_limits.h"
#include "platform/erpdb/sql/parser.h"
#include "platform/erpdb/sql/translator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace erp::erpdb {
namespace {

// Goes into the fill script as %1, both as the number of orders and as the divisor that spreads
// them over 3650 days. At 1,000,000 that is about 274 orders a day, or 27 for each of the ten
// companies. Another value changes the density, not the period covered.
constexpr int kOrders = 1000000;
// Day zero of the order dates. The fill adds its offsets to it and kFrom and kTo count from it, so
// moving it moves the data and the searched month together.
const TDateTime kFirstDay = TDateTime::fromParts(2016, 1, 1);

// The browse of the order list: a company's orders of one period, newest first.
const char* const kBrowseOracle = R"(SELECT 0 SELECIONADO, O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.DATA_EMISSAO,
       O.VALOR_TOTAL, F.NOME NOME_FORNECEDOR, E.RAZAO_SOCIAL,
       DECODE(O.ENVIADA, 1, 'Enviada', 'Pendente') SITUACAO, NVL(O.OBSERVACAO, '-') OBSERVACAO
  FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F, TAURA_FIS.EMPRESA E
 WHERE F.CODIGO_FORNECEDOR(+) = O.CODIGO_FORNECEDOR
   AND E.CODIGO_EMPRESA = O.CODIGO_EMPRESA
   AND O.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, O.CODIGO_EMPRESA, :CODIGO_EMPRESA)
   AND O.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL
 ORDER BY O.DATA_EMISSAO DESC, O.NUMERO_ORDEM_COMPRA DESC)";

// Returns the nine columns in the same order as the dialect query, because the reading loop picks
// out the date by its position. The left join keeps orders that have no supplier, as the (+) does.
// Each quoted table name is one identifier with a dot inside, not a schema and a table. ?1 stands
// in two places but is bound once.
const char* const kBrowseSqlite = R"(SELECT 0, O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.DATA_EMISSAO,
       O.VALOR_TOTAL, F.NOME, E.RAZAO_SOCIAL,
       CASE WHEN O.ENVIADA = 1 THEN 'Enviada' ELSE 'Pendente' END, IFNULL(O.OBSERVACAO, '-')
  FROM "TAURA_MAT.ORDEM_COMPRA" O
  JOIN "TAURA_FIS.EMPRESA" E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA
  LEFT JOIN "TAURA_MAT.FORNECEDOR" F ON F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR
 WHERE (?1 = 0 OR O.CODIGO_EMPRESA = ?1)
   AND O.DATA_EMISSAO BETWEEN ?2 AND ?3
 ORDER BY O.DATA_EMISSAO DESC, O.NUMERO_ORDEM_COMPRA DESC)";

// A 40-line statement in the style of the order editor's item query, kept in a file of its own
// so that the peer transpiler (sqlglot_peer.py) times the very same text.
QString fortyLines()
{
    // The lambda runs on the first call only, so later calls cost no file access. If it throws,
    // the static stays uninitialised and the next call tries again.
    static const QString text = [] {
        QFile file(QStringLiteral(ERP_FORTY_LINES_SQL));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " ERP_FORTY_LINES_SQL);
        return QString::fromUtf8(file.readAll()).trimmed();
    }();
    return text;
}

// One database file shared by the benchmarks that need data, built on the first call of
// instance(). That call belongs before a timed loop, or the fill of a million rows would be
// measured too. Each benchmark then opens its own session or raw connection on the file.
class BenchDatabase {
public:
    static BenchDatabase& instance()
    {
        static BenchDatabase db;
        return db;
    }
    QString path() const { return dir_.filePath(QStringLiteral("bench.db")); }
    // Gives a new session on each call, so a setting changed on one, as countFilter does, does not
    // carry over to the next benchmark. The caller owns it.
    std::unique_ptr<Session> session() { return Database(path()).adminSession(); }

private:
    // Creates the tables through the engine, so that they have the form it gives them, then loads
    // the rows through raw SQLite. The order is fixed: create, define the tables, end the session,
    // register the functions, fill.
    BenchDatabase()
    {
        // Declared first so that it lives until the constructor ends, covering the creation, the
        // DDL and the fill.
        ScopedEngineSettings fast(EngineSettings{1000, 10000});
        Database::create(path(), QStringLiteral("ADMIN"), QStringLiteral("bench"));
        auto s = Database(path()).adminSession();
        // Adjacent literals without a comma form one statement, so a comma lost between two
        // entries would merge them. The index has to follow its table. The last three tables get
        // no rows from the fill.
        const char* const ddl[] = {
            "CREATE TABLE TAURA_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4) PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60))",
            "CREATE TABLE TAURA_MAT.FORNECEDOR (CODIGO_FORNECEDOR NUMBER(8) PRIMARY KEY, NOME VARCHAR2(60))",
            "CREATE TABLE TAURA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA NUMBER(4), NUMERO_ORDEM_COMPRA NUMBER(8),"
            " CODIGO_EMPRESA NUMBER(4), CODIGO_FORNECEDOR NUMBER(8), DATA_EMISSAO DATE, VALOR_TOTAL NUMBER(15,2),"
            " ENVIADA NUMBER(1), OBSERVACAO VARCHAR2(200), PRIMARY KEY (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA))",
            "CREATE INDEX TAURA_MAT.IX_ORDEM_EMISSAO ON TAURA_MAT.ORDEM_COMPRA (DATA_EMISSAO)",
            "CREATE TABLE TAURA_MAT.BRC_TIPO_MATERIAL (ID_TIPO_MATERIAL_BRC NUMBER(8) PRIMARY KEY, DESCRICAO VARCHAR2(60))",
            "CREATE TABLE TAURA_MAT.MATERIAL (CODIGO_MATERIAL NUMBER(8) PRIMARY KEY, NOME VARCHAR2(60),"
            " ID_TIPO_MATERIAL_BRC NUMBER(8), CODIGO_FAMILIA NUMBER(4), CODIGO_GRUPO NUMBER(4), SITUACAO CHAR(1))",
            "CREATE TABLE TAURA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA NUMBER(10) PRIMARY KEY, ANO_ORDEM_COMPRA NUMBER(4),"
            " NUMERO_ORDEM_COMPRA NUMBER(8), CODIGO_MATERIAL NUMBER(8), QUANTIDADE NUMBER(15,4), VALOR_UNITARIO NUMBER(15,4),"
            " TIPO_IPI CHAR(1), PERCENTUAL_IPI NUMBER(5,2), VALOR_IPI NUMBER(15,2), VALOR_ICMS_ST NUMBER(15,2),"
            " VALOR_FRETE NUMBER(15,2), DESCONTO_VALOR NUMBER(15,2), ACRESCIMO_VALOR NUMBER(15,2), VALOR_TOTAL NUMBER(15,2),"
            " MARCA VARCHAR2(40), CODIGO_UNIDADE_MEDIDA VARCHAR2(6), TIPO_APLICACAO CHAR(1), CODIGO_OBJETO_CUSTO NUMBER(8),"
            " DATA_APROVADO DATE)",
        };
        for (const char* statement : ddl) s->execute(QString::fromUtf8(statement));
        // Ends the engine's session before a second connection writes to the same file, so the two
        // do not compete for its lock.
        s.reset();
        // Bulk rows straight through SQLite: the engine's tables are plain SQLite tables.
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        // SQLite keeps registered functions per connection, so this handle needs them itself,
        // before the first insert.
        sql::registerColumnLimitFunctions(db);  // the tables' size checks call them
        // Each order derives from its number i. For i = 493152: year 2016 + 4 = 2020 by integer
        // division, company 1 + 2 = 3, supplier 3153, date 1800.0048 days after kFirstDay, total
        // 931.52, not sent, and no remark because i divides by 3. Suppliers stay within 1 to
        // 10000, so each one that is set exists. Keep the space after the modulo sign:
        // QString::arg would take "%10" for a placeholder. ANALYZE comes last so that the
        // planner's statistics describe the full tables.
        const QByteArray fill = QStringLiteral(
            "BEGIN;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
            " INSERT INTO \"TAURA_FIS.EMPRESA\" SELECT i, 'Empresa ' || i FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
            " INSERT INTO \"TAURA_MAT.FORNECEDOR\" SELECT i, 'Fornecedor ' || i FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO \"TAURA_MAT.ORDEM_COMPRA\" SELECT 2016 + i / 100000, i, 1 + i % 10,"
            " CASE WHEN i % 7 = 0 THEN NULL ELSE 1 + i % 10000 END, %2 + (i * 3650.0 / %1), (i % 100000) / 100.0,"
            " i % 2, CASE WHEN i % 3 = 0 THEN NULL ELSE 'Obs ' || i END FROM n;"
            "COMMIT; ANALYZE;")
                                   .arg(kOrders)
                                   .arg(kFirstDay.days)
                                   .toUtf8();
        char* err = nullptr;
        // sqlite3_exec stops at the first statement that fails and allocates the message, which
        // sqlite3_free must release.
        if (sqlite3_exec(db, fill.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            fprintf(stderr, "fill failed: %s\n", err);
            sqlite3_free(err);
        }
        sqlite3_close(db);
    }

    // Deletes the folder and the database in it when the static instance is destroyed at exit. As
    // a member it exists before the constructor body asks for path().
    QTemporaryDir dir_;
};

// One month of orders of one company: about 800 rows out of 1,000,000.
const TDateTime kFrom = kFirstDay.addDays(1800);
// The range runs from 2020-12-05 to 2021-01-04, both at midnight. It holds orders 493151 to
// 501369, which is 8219 rows, and 822 of them belong to company 3.
const TDateTime kTo = kFirstDay.addDays(1830);

// Each pass opens a new cursor and reads each column of each row, so the time covers opening,
// stepping and conversion to Variant. Only the session and the binds are set up outside the loop.
void BM_BrowseTranslated(benchmark::State& state)
{
    auto session = BenchDatabase::instance().session();
    const QString sql = QString::fromUtf8(kBrowseOracle);
    // CODIGO_EMPRESA is given once though the query names it twice. With 3 the DECODE yields 3;
    // with 0 it would yield the row's own company and so keep all ten.
    const BindList binds{{QStringLiteral("CODIGO_EMPRESA"), Variant(3.0)},
                         {QStringLiteral("DATA_INICIAL"), Variant(kFrom)},
                         {QStringLiteral("DATA_FINAL"), Variant(kTo)}};
    qint64 rows = 0;
    for (auto _ : state) {
        auto c = session->open(sql, binds);
        const int n = int(c->columns().size());
        while (c->next()) {
            for (int k = 0; k < n; ++k) benchmark::DoNotOptimize(c->value(k));
            ++rows;
        }
    }
    // rows adds up over the passes, so dividing by their number gives the size of one result. It
    // should equal the counter of the hand-written query, or the two times do not compare.
    state.counters["rows"] = benchmark::Counter(double(rows) / double(state.iterations()));
}
BENCHMARK(BM_BrowseTranslated)->Unit(benchmark::kMillisecond);

void BM_BrowseHandWrittenSqlite(benchmark::State& state)
{
    BenchDatabase::instance();
    sqlite3* db = nullptr;
    sqlite3_open(BenchDatabase::instance().path().toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    // Prepared once, outside the timed loop: a pass here only binds, steps, reads and resets.
    sqlite3_prepare_v2(db, kBrowseSqlite, -1, &st, nullptr);
    // The same typed values as the session gives: integers, doubles, texts and date-times.
    const bool isDate[] = {false, false, false, true, false, false, false, false, false};
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_bind_double(st, 1, 3.0);
        sqlite3_bind_double(st, 2, kFrom.days);
        sqlite3_bind_double(st, 3, kTo.days);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int k = 0; k < 9; ++k) {
                Variant v;
                switch (sqlite3_column_type(st, k)) {
                case SQLITE_INTEGER: v = Variant(std::int64_t(sqlite3_column_int64(st, k))); break;
                case SQLITE_FLOAT:
                    // SQLite has no date type, so a date and an amount both arrive as floats and
                    // only the column's position tells them apart.
                    v = isDate[k] ? Variant(TDateTime(sqlite3_column_double(st, k))) : Variant(sqlite3_column_double(st, k));
                    break;
                case SQLITE_TEXT:
                    // SQLite's text pointer lasts only until the next step or reset, so the text
                    // is copied into a QString here.
                    v = Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, k)),
                                                  sqlite3_column_bytes(st, k)));
                    break;
                // A NULL leaves v as constructed, as with the supplier's name in each seventh
                // order.
                default: break;
                }
                benchmark::DoNotOptimize(v);
            }
            ++rows;
        }
        // A statement that has been stepped must be reset before it can take new binds for the
        // next pass.
        sqlite3_reset(st);
    }
    state.counters["rows"] = benchmark::Counter(double(rows) / double(state.iterations()));
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_BrowseHandWrittenSqlite)->Unit(benchmark::kMillisecond);

// The browser's filter counted over the orders, three ways: with binds; with literals in place
// of the binds, as a user writes it by hand (the engine folds the literals as it folds binds,
// so both reach the index); and simplified by hand, the lower bound.
QString dateLiteral(TDateTime d) { return QStringLiteral("DATE '%1'").arg(d.toDate().toString(Qt::ISODate)); }

// AND binds tighter than OR, so this is two alternatives and :M picks one: 'C' searches by company
// and period, 'O' by supplier. With M = 'C' and E = 3 the first comes down to company 3 within the
// dates and the second is false.
const QString kFilterWithBinds = QStringLiteral(
    "SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA V"
    " WHERE V.CODIGO_EMPRESA = DECODE(:E, 0, V.CODIGO_EMPRESA, :E) AND V.DATA_EMISSAO BETWEEN :D1 AND :D2 AND :M = 'C'"
    " OR (V.CODIGO_FORNECEDOR = DECODE(NVL(:F, 0), 0, V.CODIGO_FORNECEDOR, :F) AND :M = 'O')");

// Writes in the values that BM_FilterWithBinds passes: E = 3, M = 'C', F = 0 and the same two
// dates. Change them in both places, and in filterSimplified, or the counts no longer match.
QString filterWithLiterals()
{
    return QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA V"
                          " WHERE V.CODIGO_EMPRESA = DECODE(3, 0, V.CODIGO_EMPRESA, 3) AND V.DATA_EMISSAO BETWEEN %1 AND %2"
                          " AND 'C' = 'C' OR (V.CODIGO_FORNECEDOR = DECODE(NVL(0, 0), 0, V.CODIGO_FORNECEDOR, 0) AND 'C' = 'O')")
        .arg(dateLiteral(kFrom), dateLiteral(kTo));
}

// What is left of the filter for those values: the DECODE has become 3, and the constant tests and
// the supplier branch are gone.
QString filterSimplified()
{
    return QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA V WHERE V.CODIGO_EMPRESA = 3"
                          " AND V.DATA_EMISSAO BETWEEN %1 AND %2")
        .arg(dateLiteral(kFrom), dateLiteral(kTo));
}

// Times opening the query and reading its single count. The benchmarks differ only in the text,
// the binds and the planning flag.
void countFilter(benchmark::State& state, const QString& sql, const BindList& binds, bool planning = true)
{
    auto session = BenchDatabase::instance().session();
    // Set before the first open, so that all passes run the same way.
    session->impl().bindPlanning = planning;
    Variant count;
    for (auto _ : state) {
        auto c = session->open(sql, binds);
        // COUNT(*) without grouping returns exactly one row, even when nothing matches, so the
        // result of next() needs no test.
        c->next();
        count = c->value(0);
    }
    // This is the count the query returned, not the number of rows it read. The filter variants
    // should all show the same figure.
    state.counters["rows"] = benchmark::Counter(count.toDouble());
}

void BM_FilterWithBinds(benchmark::State& state)
{
    countFilter(state, kFilterWithBinds,
                {{QStringLiteral("E"), Variant(3.0)}, {QStringLiteral("D1"), Variant(kFrom.datePart())},
                 {QStringLiteral("D2"), Variant(kTo.datePart())}, {QStringLiteral("M"), Variant(QStringLiteral("C"))},
                 {QStringLiteral("F"), Variant(0.0)}});
}
BENCHMARK(BM_FilterWithBinds)->Unit(benchmark::kMillisecond);

void BM_FilterWithLiterals(benchmark::State& state) { countFilter(state, filterWithLiterals(), {}); }
BENCHMARK(BM_FilterWithLiterals)->Unit(benchmark::kMillisecond);

// The same with nothing folded, as the literals ran before they were: every order is read.
void BM_FilterWithLiteralsUnfolded(benchmark::State& state) { countFilter(state, filterWithLiterals(), {}, false); }
BENCHMARK(BM_FilterWithLiteralsUnfolded)->Unit(benchmark::kMillisecond);

void BM_FilterSimplifiedByHand(benchmark::State& state) { countFilter(state, filterSimplified(), {}); }
BENCHMARK(BM_FilterSimplifiedByHand)->Unit(benchmark::kMillisecond);

// Times parsing and translation together, past the session's cache. Subtracting BM_Parse40Lines
// leaves roughly the translation alone.
void BM_Translate40Lines(benchmark::State& state)
{
    auto session = BenchDatabase::instance().session();
    // Refers into the session, which therefore has to stay alive through the loop.
    SessionImpl& impl = session->impl();
    const QString sql = fortyLines();
    impl.refreshCatalog();
    sql::translateStatement(sql::parseStatement(sql), impl);  // reads the catalog once
    for (auto _ : state) {
        sql::Statement st = sql::parseStatement(sql);
        benchmark::DoNotOptimize(sql::translateStatement(st, impl));
    }
}
BENCHMARK(BM_Translate40Lines)->Unit(benchmark::kMicrosecond);

// The parsing part of the above, alone.
void BM_Parse40Lines(benchmark::State& state)
{
    const QString sql = fortyLines();
    for (auto _ : state) benchmark::DoNotOptimize(sql::parseStatement(sql));
}
BENCHMARK(BM_Parse40Lines)->Unit(benchmark::kMicrosecond);

void BM_Translate40LinesCached(benchmark::State& state)
{
    auto session = BenchDatabase::instance().session();
    SessionImpl& impl = session->impl();
    const QString sql = fortyLines();
    impl.refreshCatalog();
    // Fills the cache before timing starts, so the loop measures only repeated requests for a text
    // already prepared.
    impl.prepared(sql);
    for (auto _ : state) benchmark::DoNotOptimize(impl.prepared(sql));
}
BENCHMARK(BM_Translate40LinesCached)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace erp::erpdb
