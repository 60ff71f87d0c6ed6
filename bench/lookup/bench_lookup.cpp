// The lookup dialog over a 100,000-row supplier list, beside the same statements stepped through
// the raw SQLite API on the same database file in the same run. The dialog reads one row set at
// the opening and counts the whole result, so each bound is the first row set stepped plus the
// count statement stepped:
//   Open/Dialog   - Open up to the moment the dialog would show (statement built, first row set
//                   read, whole result counted, list model and columns ready)  vs Open/RawSqlite
//   Search/Dialog - a search narrowing the list, from the Enter key in the search field to the
//                   repainted list                                            vs Search/RawSqlite
#include "framework/lookup/pesquisa_global_xe.h"
#include "platform/data/connection.h"
#include "platform/widgets/modal_service.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kSuppliers = 100000;

const QString kSql = QStringLiteral(
    "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", F.CGC \"CNPJ\", "
    "F.CIDADE \"Cidade\" FROM FORNECEDOR F ORDER BY F.RAZAO_SOCIAL ASC");
// One supplier in twenty begins with each of these words, so a search on one keeps 5,000 rows.
const char* const kWords[] = {"Acme", "Brasil", "Central", "Delta", "Estrela", "Forte", "Global",
                              "Horizonte", "Ideal", "Jota", "Kappa", "Líder", "Mar", "Norte",
                              "Oeste", "Paraná", "Quality", "Rio", "Sul", "Total"};
const QString kSearch = QStringLiteral("mar");

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_lookup";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)offscreen;
    static QApplication app(argc, argv);
    return app;
}

// The supplier table, built once per run in a temporary folder.
struct SupplierDatabase {
    QTemporaryDir dir;
    QString path;

    SupplierDatabase() : path(dir.filePath(QStringLiteral("suppliers.db")))
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE FORNECEDOR (CODIGO_FORNECEDOR NUMBER(8) PRIMARY KEY, "
                     "RAZAO_SOCIAL VARCHAR2(60), CGC VARCHAR2(18), CIDADE VARCHAR2(40));"
                     "BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO FORNECEDOR VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
        const char* const cities[] = {"Curitiba", "Londrina", "Maringá", "Cascavel", "São Paulo"};
        for (int i = 1; i <= kSuppliers; ++i) {
            const QByteArray name = QStringLiteral("%1 Comércio de Materiais %2 Ltda")
                                        .arg(QString::fromUtf8(kWords[i % 20]))
                                        .arg(i)
                                        .toUtf8();
            const QByteArray cnpj = QStringLiteral("%1/0001-%2").arg(i, 8, 10, QLatin1Char('0')).arg(i % 100, 2, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, cnpj.constData(), int(cnpj.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, cities[i % 5], -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT; CREATE INDEX FORNECEDOR_RAZAO ON FORNECEDOR (RAZAO_SOCIAL); ANALYZE;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

SupplierDatabase& database()
{
    static SupplierDatabase db;
    return db;
}

// Shows nothing: the modal showing is where the benchmark body runs, if it has one.
class BenchModalService final : public erp::ModalService {
public:
    std::function<void(QDialog&)> body;
    int showModal(QDialog& window) override
    {
        if (body)
            body(window);
        return QDialog::Rejected;
    }
};

struct DialogSetup {
    erp::Connection connection;
    TF_PesquisaGlobalXE dialog;
    BenchModalService modals;
    erp::ScopedModalService scope{modals};

    DialogSetup()
    {
        connection.setParams({{QStringLiteral("DriverID"), QStringLiteral("SQLite")},
                              {QStringLiteral("Database"), database().path}});
        connection.open();
        dialog.query.setConnection(&connection);
    }
};

constexpr int kRowSet = TF_PesquisaGlobalXE::kRowSet;

// Steps a statement through up to limit rows, reading each column as the data layer would.
std::int64_t stepRaw(sqlite3* db, const QByteArray& sql, const QByteArray& bound, int limit)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    if (!bound.isNull())
        sqlite3_bind_text(stmt, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
    std::int64_t sum = 0;
    const int columns = sqlite3_column_count(stmt);
    for (int row = 0; row < limit && sqlite3_step(stmt) == SQLITE_ROW; ++row) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                sum += static_cast<std::int64_t>(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                sum += sqlite3_column_bytes(stmt, c) + (sqlite3_column_text(stmt, c) != nullptr);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(stmt);
    return sum;
}

// What the dialog asks of the database for a list: its first row set and its count.
std::int64_t firstRowSetAndCount(sqlite3* db, const QStringList& lines, const QByteArray& bound)
{
    const QByteArray sql = lines.join(u'\n').toUtf8();
    const QByteArray count = erp::lookup::countStatement(lines).join(u'\n').toUtf8();
    return stepRaw(db, sql, bound, kRowSet) + stepRaw(db, count, bound, 1);
}

struct RawDatabase {
    sqlite3* db = nullptr;
    RawDatabase() { sqlite3_open_v2(database().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr); }
    ~RawDatabase() { sqlite3_close(db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;
};

void BM_Open_Dialog(benchmark::State& state)
{
    application();
    DialogSetup setup;
    int rows = 0;
    QString status;
    setup.modals.body = [&](QDialog&) {
        rows = setup.dialog.query.recordCount();
        status = setup.dialog.StatusBar1->text();
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.dialog.Open(kSql, 1, 2, 1, TF_PesquisaGlobalXE::pgWordSearch, {}));
    state.counters["rows"] = rows;  // read
    state.counters["counted"] = status.section(u' ', 0, 0).toInt();  // "100000 registros"
}

void BM_Open_RawSqlite(benchmark::State& state)
{
    application();
    RawDatabase raw;
    const QStringList lines = erp::lookup::openStatement(kSql, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(firstRowSetAndCount(raw.db, lines, QByteArray()));
}

void BM_Search_Dialog(benchmark::State& state)
{
    QApplication& app = application();
    DialogSetup setup;
    TF_PesquisaGlobalXE& dialog = setup.dialog;
    int rows = 0;
    setup.modals.body = [&](QDialog&) {
        dialog.show();
        app.processEvents();
        dialog.Word_Search->setText(kSearch);
        for (auto _ : state) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(dialog.Word_Search, &enter);
            dialog.DBGrid1->viewport()->repaint();
        }
        rows = dialog.query.recordCount();
        dialog.hide();
    };
    dialog.Open(kSql, 1, 2, 1, TF_PesquisaGlobalXE::pgWordSearch, {});
    state.counters["rows"] = rows;
}

void BM_Search_RawSqlite(benchmark::State& state)
{
    application();
    RawDatabase raw;
    QStringList lines = erp::lookup::openStatement(kSql, {});
    const erp::lookup::SearchLine search = erp::lookup::searchLine(
        QStringLiteral("Razão Social"), erp::lookup::CaseOption::Upper, QStringLiteral("Iniciado"), kSearch);
    erp::lookup::replaceSearch(lines, search.line);
    const QByteArray value = search.value.toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(firstRowSetAndCount(raw.db, lines, value));
}

BENCHMARK(BM_Open_Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_RawSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_RawSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
