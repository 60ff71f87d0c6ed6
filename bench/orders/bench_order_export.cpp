// "Exportar para planilha…" of the order list on the 1M-order demo, every company and period
// (1,000,000 orders), beside the raw bound in the same run:
//   ExportWindow/0 (.xlsx), /1 (.csv) - the list's search, then the export as the menu entry
//                        runs it: every row read into the list, the grid's visible columns
//                        written typed, with the progress window's reports
//   ExportRaw/0, /1    - the same search stepped raw on SQLite and the same cells written
//                        straight from SQLite's values with libxlsxwriter / a plain buffer
#include "demo_orders_session.h"
#include "orders/browser/ordem_compra_direta.h"
#include "platform/spreadsheet/sheet_column.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/dialog_service.h"
#include "platform/widgets/grid_export.h"
#include "platform/widgets/progress_service.h"
#include "support/order_browse_raw.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

namespace {

using bench::session;

// Answers the save dialog with the benchmark's file and never cancels.
class Unattended final : public erp::DialogService, public erp::ProgressService {
public:
    QString path;
    erp::MsgResult show(const erp::MessageRequest&) override { return erp::MsgResult::Ok; }
    // The export asks for its target through this dialog, so the path must be set before the
    // export starts; the second member of the answer stays at its default.
    SaveFileAnswer saveFileName(const erp::SaveFileRequest&) override { return {path, {}}; }
    // One object per export, owned by the caller. It has no state and draws nothing, so the timing
    // includes the export's calls to report but no painting of a progress window.
    std::unique_ptr<erp::Progress> start(const QString&) override { return std::make_unique<Silent>(); }

private:
    struct Silent final : erp::Progress {
        void setTotal(qint64) override {}
        bool report(qint64, const QString&) override { return true; }
        bool cancelled() const override { return false; }
    };
};

// Picks the file name from the benchmark argument: 0 gives ordens.xlsx and any other value
// ordens.csv. The file lives in dir and is deleted with it.
QString target(std::int64_t kind, const QTemporaryDir& dir)
{
    return dir.filePath(kind == 0 ? QStringLiteral("ordens.xlsx") : QStringLiteral("ordens.csv"));
}

// Every company (0) and every period.
void abreTudo(erp::Query& q)
{
    // The query is closed before its parameters change, then reopened with them. ORIGEM and
    // ID_ORDEM_VENDA have the same values as in BM_SearchEngine; only the company and the period
    // are widened.
    q.close();
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(0);
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(erp::TDateTime::fromParts(1900, 1, 1));
    q.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(bench::kAgora);
    q.paramByName(QStringLiteral("ORIGEM")).setAsString(QStringLiteral("C"));
    q.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(0);
    q.open();
}

// The columns the list shows, as the export takes them (a window made once for the run).
std::vector<erp::SheetColumn> colunasDaLista()
{
    // The window lives only for this call; the column descriptions are returned by value and
    // outlive it.
    TF_OrdemCompraDireta window;
    abreTudo(*window.MainTable);
    return erp::sheetColumns(*window.cxGridPrincipal);
}

void BM_ExportWindow(benchmark::State& state)
{
    // Called ahead of the loop so that setting up the session is not timed.
    session();
    QTemporaryDir dir;
    Unattended unattended;
    unattended.path = target(state.range(0), dir);
    // One object serves both roles. It is declared before the two scopes, so it is destroyed after
    // them.
    const erp::ScopedDialogService dialogs(unattended);
    const erp::ScopedProgressService progress(unattended);
    qint64 rows = 0;
    std::size_t columns = 0;
    for (auto _ : state) {
        // Building and destroying the window both fall inside the timed loop, along with the
        // search and the export.
        TF_OrdemCompraDireta window;
        abreTudo(*window.MainTable);
        const std::vector<erp::SheetColumn> colunas = erp::sheetColumns(*window.cxGridPrincipal);
        // No path or format is passed: the two arguments of this benchmark differ only in the file
        // name that the save dialog answers.
        erp::exportToSheet(*window.MainTable, colunas, window.windowTitle());
        rows = window.MainTable->recordCount();
        columns = colunas.size();
    }
    state.counters["rows"] = double(rows);
    state.counters["columns"] = double(columns);
    // Read here because the temporary directory, and the file with it, goes away when the function
    // returns.
    state.counters["file_mb"] = double(QFileInfo(unattended.path).size()) / (1024.0 * 1024.0);
}
// One export per run, with no scaling by the library; the three repetitions each call the function
// again, with a new directory and window.
BENCHMARK(BM_ExportWindow)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

// The bound: SQLite's rows written as the cells they are, nothing in between.
void BM_ExportRaw(benchmark::State& state)
{
    // Done before the loop, so the window that supplies the columns adds nothing to the raw time.
    const std::vector<erp::SheetColumn> columns = colunasDaLista();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(session().path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // This WHERE takes the place of kBrowseRawCompanyPeriod, which BM_SearchRawSqlite uses, so no
    // company or period is bound below.
    const std::string sql = std::string(kBrowseRawSelect) + " WHERE O.DIRETA = 1" + kBrowseRawOrder;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is passed on before the close.
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(target(state.range(0), dir));
    std::int64_t rows = 0;
    for (auto _ : state) {
        // Index 4 takes the current date, as in BM_SearchRawSqlite.
        sqlite3_bind_double(st, 4, bench::kAgora.days);
        rows = 0;
        if (state.range(0) == 0) {
            lxw_workbook_options options{};
            // Each row is flushed to disk once a later one begins, which keeps memory flat over a
            // million rows but requires rows to be written in ascending order, as the loop below
            // does.
            options.constant_memory = LXW_TRUE;
            options.use_zip64 = LXW_TRUE;
            lxw_workbook* book = workbook_new_opt(path.constData(), &options);
            lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
            lxw_format* number = workbook_add_format(book);
            format_set_num_format(number, "#,##0.00");
            lxw_format* date = workbook_add_format(book);
            format_set_num_format(date, "dd/mm/yyyy");
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Raised before the cells are written, so the first order lands on zero-based row
                // 1 and row 0 stays empty. A million orders end at index 1,000,000, within the
                // 1,048,576 rows of a sheet.
                ++rows;
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    // The list's field number is used directly as the result column, so
                    // kBrowseRawSelect must return its columns in the order of the list's fields.
                    const int f = columns[c].field;
                    const auto col = static_cast<lxw_col_t>(c);
                    // The type is asked before the value is read, since a conversion by SQLite can
                    // make it undefined. A null leaves the cell unwritten.
                    if (sqlite3_column_type(st, f) == SQLITE_NULL)
                        continue;
                    if (columns[c].kind == erp::SheetKind::Number || columns[c].kind == erp::SheetKind::Date)
                        worksheet_write_number(sheet, static_cast<lxw_row_t>(rows), col, sqlite3_column_double(st, f),
                                               columns[c].kind == erp::SheetKind::Date ? date : number);
                    else
                        worksheet_write_string(sheet, static_cast<lxw_row_t>(rows), col,
                                               reinterpret_cast<const char*>(sqlite3_column_text(st, f)), nullptr);
                }
            }
            // Assembles the file and frees the workbook with its sheet and formats, so it belongs
            // in the timed part.
            workbook_close(book);
        } else {
            std::FILE* out = std::fopen(path.constData(), "wb");
            char digits[64];
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const int f = columns[c].field;
                    // The separator comes before the null check, so an empty field keeps its
                    // place: values 7, null, 9 in text columns give "7;;9".
                    if (c > 0)
                        std::fputc(';', out);
                    if (sqlite3_column_type(st, f) == SQLITE_NULL)
                        continue;
                    if (columns[c].kind == erp::SheetKind::Number || columns[c].kind == erp::SheetKind::Date) {
                        std::snprintf(digits, sizeof digits, "%.2f", sqlite3_column_double(st, f));
                        std::fputs(digits, out);
                    } else {
                        std::fputs(reinterpret_cast<const char*>(sqlite3_column_text(st, f)), out);
                    }
                }
                std::fputs("\r\n", out);
            }
            // Flushes what is still buffered, so the whole write is timed and the size read at the
            // end is complete.
            std::fclose(out);
        }
        // Rewinds the statement for another pass; its bindings survive a reset.
        sqlite3_reset(st);
    }
    // Finalized first, because sqlite3_close refuses to close a connection that still has
    // statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
    state.counters["file_mb"] = double(QFileInfo(QFile::decodeName(path)).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportRaw)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runOnDemoSession(argc, argv);
}
