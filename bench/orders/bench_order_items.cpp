// Adding one item to an order of 500 items in the order editor, from the click on "Adiciona" to
// the totals shown, beside the statements that add runs stepped through the raw SQLite API on
// the same database file in the same run:
//   BM_AddItem_Editor     - the click: the order row saved, the item editor opened with its
//                           defaults, the item checked and saved, the items and totals re-read
//                           and repainted (the buyer's typing in the item editor is not timed)
//   BM_AddItem_RawSqlite  - the same 18 statements hand-written for SQLite: the lower bound
//
// The order grows by one item each iteration; the counters give its size at the start and end.

#include "framework/lookup/lookup_dialogs.h"
#include "module/deployment_settings.h"
#include "module/global_library.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/details/ordem_compra_direta_detalhe_item.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "platform/data/query.h"
#include "platform/data/statement_monitor.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/sql/column_limits.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/modal_service.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using erp::Variant;
using erp::erpdb::testing::ErpFixture;

constexpr int kItems = 500;
// Materials not yet in the order, one for each item added (an order holds a material once).
constexpr int kSpareMaterials = 200;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_order_items";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)offscreen;
    static QApplication app(argc, argv);
    return app;
}

// Runs the script queued for a window's class when the window is shown modally, as the buyer
// would act on it; windows without a script are closed at once.
class BenchModals final : public erp::ModalService {
public:
    void on(const QString& className, std::function<void(QDialog&)> script)
    {
        scripts_[className].push_back(std::move(script));
    }
    int showModal(QDialog& window) override
    {
        auto& queue = scripts_[QString::fromLatin1(window.metaObject()->className())];
        if (queue.empty())
            return QDialog::Rejected;
        const auto script = std::move(queue.front());
        queue.pop_front();
        window.show();
        script(window);
        if (window.isVisible())
            window.close();
        return window.result();
    }

private:
    QHash<QString, std::deque<std::function<void(QDialog&)>>> scripts_;
};

// Types into a control as the buyer does: focus on it, its text replaced.
void digita(QWidget& control, const QString& text)
{
    control.setFocus(Qt::TabFocusReason);
    if (auto* linha = qobject_cast<QLineEdit*>(&control))
        linha->selectAll();
    QTest::keyClicks(&control, text);
}

// A fresh ERP database with one pending order of company 1 holding 500 stock items, and the
// module's session connected to it as the host connects it.
struct OrderSession {
    ErpFixture fx;
    erp::erpdb::testing::OrderKey ordem;
    std::vector<int> livres;  // materials not in the order yet
    QTemporaryDir settingsDir;
    std::unique_ptr<TGlobal_Library> library;

    OrderSession()
    {
        const int categoria = fx.category({.aplicacao = QStringLiteral("E")});
        erp::erpdb::testing::OrderRow row{.categoria = categoria};
        for (int i = 0; i < kItems; ++i)
            row.items.push_back({.quantidade = double(1 + i % 7), .valorUnitario = 10.25 + i});
        ordem = fx.order(row);
        for (int i = 0; i < kSpareMaterials; ++i)
            livres.push_back(fx.material({.nome = QStringLiteral("PARAFUSO SEXTAVADO M%1").arg(i)}));

        qputenv(erp::DeploymentSettings::kRolePasswordEnv, fx.rolePassword().toUtf8());
        qputenv(erp::DeploymentSettings::kFileEnv, QFile::encodeName(settingsDir.filePath(QStringLiteral("none.ini"))));
        library = std::make_unique<TGlobal_Library>();
        Global_Library = library.get();
        const QString user = QString::fromLatin1(ErpFixture::kUser);
        library->connect({fx.path(), user, fx.password(user), QStringLiteral("1")});
        erp::lookup::createLookupDialogs(&library->DBXConnection);
    }
    ~OrderSession()
    {
        erp::lookup::destroyLookupDialogs();
        Global_Library = nullptr;
    }
    // A material not in the order yet, for the next item; 0 (the run marked failed) when none is left.
    int proximoMaterial(benchmark::State& state)
    {
        if (livres.empty()) {
            state.SkipWithError("no material left to add");
            return 0;
        }
        const int material = livres.back();
        livres.pop_back();
        return material;
    }
    OrderSession(const OrderSession&) = delete;
    OrderSession& operator=(const OrderSession&) = delete;
};

std::int64_t itensGravados(ErpFixture& fx, std::int64_t numero)
{
    const auto r = fx.admin().query(
        QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %1").arg(numero));
    return r.rows.at(0).at(0).toInt();
}

// The order opened in the editor from the browser, as "Altera" opens it; each iteration adds
// one item through the item editor.
void BM_AddItem_Editor(benchmark::State& state)
{
    OrderSession s;
    BenchModals modals;
    erp::ScopedModalService scope(modals);
    TF_OrdemCompraDireta browser;
    browser.show();
    if (!browser.MainTable->locate(QStringLiteral("NUMERO_ORDEM_COMPRA"), {Variant(double(s.ordem.numero))})) {
        state.SkipWithError("the order is not listed");
        return;
    }
    erp::StatementRecorder recorder(s.library->DBXConnection.monitor());
    std::int64_t statements = 0;
    double itensNoInicio = 0;
    QString total;
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& w) {
        QApplication::setActiveWindow(&w);
        auto& editor = static_cast<TF_OrdemCompraDiretaDetalhe&>(w);
        itensNoInicio = editor.cxGridItem->dataRowCount();
        for (auto _ : state) {
            const int material = s.proximoMaterial(state);
            if (material == 0)
                break;
            modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalheItem"), [&](QDialog& janela) {
                state.PauseTiming();
                statements += std::int64_t(recorder.statements().size());
                QApplication::setActiveWindow(&janela);
                auto& item = static_cast<TF_OrdemCompraDiretaDetalheItem&>(janela);
                digita(*item.edtMaterial, QString::number(material));
                digita(*item.edtQuantidade, QStringLiteral("3"));
                digita(*item.edtValorUnitario, QStringLiteral("27,775"));
                recorder.clear();
                state.ResumeTiming();
                item.B_Grava->click();
            });
            recorder.clear();
            editor.B_Adiciona->click();
            QApplication::processEvents();
            statements += std::int64_t(recorder.statements().size());
            total = editor.txtTotalGeral->text();
        }
        state.counters["items_at_start"] = itensNoInicio;
        state.counters["items_at_end"] = editor.cxGridItem->dataRowCount();
    });
    browser.btnAltera->click();
    const std::int64_t gravados = itensGravados(s.fx, s.ordem.numero);
    if (double(gravados) != itensNoInicio + double(state.iterations()))
        state.SkipWithError("an item was not saved");
    state.counters["statements_per_add"] = double(statements) / double(std::max<std::int64_t>(state.iterations(), 1));
    state.SetLabel(("total " + total).toStdString());
}
BENCHMARK(BM_AddItem_Editor)->Iterations(100)->Unit(benchmark::kMillisecond);


// The statements one add runs, hand-written for SQLite on the stored tables. ?1 and ?2 are the
// order's year and number throughout.
// The order row saved before the action, with nothing to write.
const char* const kRawSaveUnchangedOrder[] = {
    "BEGIN",
    "SELECT julianday('now')",
    "COMMIT",
};
// The order's new total stored after the items.
const char* const kRawSaveOrder[] = {
    "BEGIN",
    "SELECT julianday('now')",
    "UPDATE \"TAURA_MAT.ORDEM_COMPRA\" SET VALOR_TOTAL = ?3 / 100.0 WHERE ANO_ORDEM_COMPRA = ?1 AND NUMERO_ORDEM_COMPRA = ?2",
    "COMMIT",
};
const char* const kRawOpenItemEditor[] = {
    "SELECT IFNULL(NO_INSERT, 0), IFNULL(NO_UPDATE, 0), IFNULL(NO_DELETE, 0) FROM \"TAURA.USUARIO\" WHERE USERNAME = 'COMPRADOR'",
    "UPDATE erpdb_sequence SET next_value = next_value + increment WHERE name = 'TAURA_MAT.SQ_ITEM_COMPRA' "
    "RETURNING next_value - increment",
    "SELECT 'P', '%' UNION ALL SELECT 'V', '$'",
};
const char* const kRawSaveItem[] = {
    "DELETE FROM \"TAURA_MAT.ITEM_COMPRA_CUSTO\" WHERE ID_ITEM_COMPRA = ?3",
    "BEGIN",
    "SELECT IFNULL(ATIVAR_ALCADAS_COMPRAS, 0) FROM \"TAURA_MAT.PARAMETRO_MATERIAIS\" WHERE CODIGO_EMPRESA = 1",
    "INSERT INTO \"TAURA_MAT.ITEM_COMPRA\" (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, "
    "QUANTIDADE, CODIGO_UNIDADE_MEDIDA, VALOR_UNITARIO, PERCENTUAL_IPI, QUANTIDADE_GERADA, TIPO_APLICACAO, TIPO_FRETE, "
    "CODIGO_OBJETO_CUSTO, VALOR_IPI, VALOR_ICMS_ST, DESCONTO_PERCENTUAL, DESCONTO_VALOR, DESCONTO_PROMOCIONAL, "
    "DESCONTO_OUTROS, ACRESCIMO_PERCENTUAL, ACRESCIMO_VALOR, VALOR_TOTAL, TIPO_IPI, MARCA) VALUES "
    "(?3, ?1, ?2, ?4, 3, 'UN', 27.775, 0, 3, 'E', NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 83.33, 'P', NULL)",
    "COMMIT",
    "DELETE FROM \"TAURA_MAT.ITEM_COMPRA_CUSTO\" WHERE ID_ITEM_COMPRA = ?3",
};
// The items with their totals, read twice (the totals and the grid re-open it).
const char* const kRawItems = R"(
SELECT TMP.*, TMP.SUBTOTAL + TMP.TOTAL_FRETE - TMP.TOTAL_DESCONTO + TMP.TOTAL_ACRESCIMO + TMP.TOTAL_IPI + TOTAL_ST,
       SUM(CASE WHEN TMP.ID_TIPO_MATERIAL_BRC IS NULL THEN 0 ELSE 1 END) OVER ()
  FROM (SELECT IC.ID_ITEM_COMPRA, IC.ANO_ORDEM_COMPRA, IC.NUMERO_ORDEM_COMPRA, IC.CODIGO_MATERIAL, IC.QUANTIDADE,
               IC.CODIGO_UNIDADE_MEDIDA, IC.VALOR_UNITARIO, IC.PERCENTUAL_IPI, IC.QUANTIDADE_GERADA, IC.TIPO_APLICACAO,
               IC.TIPO_FRETE, IC.CODIGO_OBJETO_CUSTO, IFNULL(IC.VALOR_IPI, 0) VALOR_IPI,
               IFNULL(IC.VALOR_ICMS_ST, 0), IFNULL(IC.DESCONTO_PERCENTUAL, 0), IFNULL(IC.DESCONTO_VALOR, 0),
               IFNULL(IC.DESCONTO_PROMOCIONAL, 0), IFNULL(IC.DESCONTO_OUTROS, 0), IFNULL(IC.ACRESCIMO_PERCENTUAL, 0),
               IFNULL(IC.ACRESCIMO_VALOR, 0), IFNULL(IC.VALOR_TOTAL, 0), IFNULL(IC.TIPO_IPI, 'P'),
               IFNULL(IC.MARCA, 'DEFAULT'),
               CASE IFNULL(IC.TIPO_IPI, 'P') WHEN 'P' THEN IFNULL(IC.PERCENTUAL_IPI, 0) ELSE IFNULL(IC.VALOR_IPI, 0) END,
               IFNULL(IC.VALOR_TOTAL, 0) + IFNULL(IC.VALOR_IPI, 0) + IFNULL(IC.VALOR_ICMS_ST, 0),
               M.NOME, M.ID_TIPO_MATERIAL_BRC, M.CODIGO_FAMILIA, M.CODIGO_GRUPO, BTM.DESCRICAO,
               SUM(IFNULL(IC.VALOR_TOTAL, 0)) OVER () SUBTOTAL,
               SUM(IFNULL(IC.VALOR_IPI, 0)) OVER () TOTAL_IPI,
               SUM(IFNULL(IC.VALOR_ICMS_ST, 0)) OVER () TOTAL_ST,
               SUM(IFNULL(IC.VALOR_TOTAL, 0) + IFNULL(IC.VALOR_IPI, 0) + IFNULL(IC.VALOR_ICMS_ST, 0)) OVER (),
               0 TOTAL_FRETE, 0 TOTAL_DESCONTO, 0 TOTAL_ACRESCIMO
          FROM "TAURA_MAT.ITEM_COMPRA" IC
          JOIN "TAURA_MAT.MATERIAL" M ON M.CODIGO_MATERIAL = IC.CODIGO_MATERIAL
          LEFT JOIN "TAURA_MAT.BRC_TIPO_MATERIAL" BTM ON BTM.ID_TIPO_MATERIAL_BRC = M.ID_TIPO_MATERIAL_BRC
         WHERE IC.ANO_ORDEM_COMPRA = ?1 AND IC.NUMERO_ORDEM_COMPRA = ?2) TMP
)";

// Prepared statements on one SQLite connection, each finalized with it.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        erp::erpdb::sql::registerColumnLimitFunctions(db_);  // the tables' size checks call them
        // The engine's connection settings: the same journal, durability and key checks.
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                     nullptr);
    }
    ~RawDatabase()
    {
        for (sqlite3_stmt* st : statements_)
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + sql);
        statements_.push_back(st);
        return st;
    }
    // Binds the parameters the statement has, steps it through every row reading each column,
    // and returns the first column of the last row.
    static std::int64_t run(sqlite3_stmt* st, std::initializer_list<std::int64_t> values)
    {
        int i = 1;
        for (std::int64_t v : values) {
            if (i > sqlite3_bind_parameter_count(st))
                break;
            sqlite3_bind_int64(st, i++, v);
        }
        std::int64_t first = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            first = sqlite3_column_int64(st, 0);
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_value(st, c));
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(st)));
        return first;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

void BM_AddItem_RawSqlite(benchmark::State& state)
{
    OrderSession s;
    RawDatabase raw(s.fx.path());
    auto prepareAll = [&](auto& texts) {
        std::vector<sqlite3_stmt*> prepared;
        for (const char* sql : texts)
            prepared.push_back(raw.prepare(sql));
        return prepared;
    };
    const auto saveUnchangedOrder = prepareAll(kRawSaveUnchangedOrder);
    const auto saveOrder = prepareAll(kRawSaveOrder);
    const auto openItemEditor = prepareAll(kRawOpenItemEditor);
    const auto saveItem = prepareAll(kRawSaveItem);
    sqlite3_stmt* items = raw.prepare(kRawItems);
    const std::int64_t ano = s.ordem.ano;
    const std::int64_t numero = s.ordem.numero;
    std::int64_t rows = 0;
    std::int64_t total = 0;
    for (auto _ : state) {
        const int material = s.proximoMaterial(state);
        if (material == 0)
            break;
        for (sqlite3_stmt* st : saveUnchangedOrder)
            RawDatabase::run(st, {});
        RawDatabase::run(openItemEditor[0], {});
        const std::int64_t id = RawDatabase::run(openItemEditor[1], {});
        RawDatabase::run(openItemEditor[2], {});
        for (sqlite3_stmt* st : saveItem)
            RawDatabase::run(st, {ano, numero, id, material});
        for (int twice = 0; twice < 2; ++twice) {
            sqlite3_bind_int64(items, 1, ano);
            sqlite3_bind_int64(items, 2, numero);
            std::int64_t n = 0;
            while (sqlite3_step(items) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(items); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_value(items, c));
                ++n;
            }
            sqlite3_reset(items);
            rows = n;
        }
        total += 8333;  // the added item's 83.33, in cents (?3 / 100)
        for (sqlite3_stmt* st : saveOrder)
            RawDatabase::run(st, {ano, numero, total});
    }
    state.counters["items_at_end"] = double(rows);
}
BENCHMARK(BM_AddItem_RawSqlite)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    application();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
