#pragma once
// TF_OrdemCompraDireta: the order browser, the module's main window. It lists the direct
// purchase orders of one company emitted in a period (newest first), and from that list the
// user creates, alters and deletes orders through the order editor, ticks approved orders and
// sends the ticked ones. It descends from the entry grid form, whose tool bar, button rule,
// company list and grid printer it keeps.
//
// The list MainTable keeps its changes pending (cached updates): ticks and edits reach
// TAURA_MAT.ORDEM_COMPRA only when the editor saves or deletes. SELECIONADO, the tick, lives
// in the result set only.

#include "framework/entry_grid.h"
#include "orders/model/order_rules.h"
#include "platform/core/variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>
#include <optional>
#include <set>
#include <utility>

class QLabel;
class QTimer;
class QToolButton;
class TF_OrdemCompraDiretaDetalhe;

namespace erp {
class DataDateEdit;
class DataGrid;
class DataLookupComboBox;
class Query;
}  // namespace erp

class TF_OrdemCompraDireta : public TCF_EntryGridXE {
    Q_OBJECT
public:
    // The standard constructor Ex_F_OrdemCompraDireta uses; destroyGlobalLibrary stays false.
    explicit TF_OrdemCompraDireta(QWidget* AOwner = nullptr);
    // The connection-handover constructor: makes the session when there is none and connects
    // it with these parameters, and sets destroyGlobalLibrary, so that destroying the window
    // closes and frees the session.
    TF_OrdemCompraDireta(QWidget* AOwner, const QString& AServerName, const QString& AUserName,
                         const QString& APassword, const QString& ADefaultCompany);
    ~TF_OrdemCompraDireta() override;

    // "C": company and emission period; "O": the orders of the sales order IdOrdemVenda.
    QString OrigemOrdemCompra = QStringLiteral("C");
    double IdOrdemVenda = 0;
    // Mode "O": the company preselected when the window is shown, if greater than 0.
    int vCodEmpresa = 0;
    bool destroyGlobalLibrary = false;
    // While false, saving the row skips the header's save checks: reopening an order changes no
    // header field and must go through whatever the header holds.
    bool verificaCabecalho = true;

    QWidget* Template_Separator4 = nullptr;
    QToolButton* btnEnviarOrdemCompra = nullptr;
    QLabel* lblEmpresa = nullptr;
    erp::DataLookupComboBox* cmbEmpresa = nullptr;
    QLabel* lblPeriodo = nullptr;
    erp::DataDateEdit* edtDateInicial = nullptr;
    erp::DataDateEdit* edtDateFinal = nullptr;
    // The grid and its table view are one object here: cxGridPrincipalDBTV names its columns.
    erp::DataGrid* cxGridPrincipal = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;
    // The whole result's count and sums and the ticked orders, beside the selection buttons.
    QLabel* lblResumo = nullptr;
    // The materials parameters of a company; the editor opens and reads it.
    erp::Query* Q_Parametros = nullptr;

    void FormShow(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);
    void btnEnviarOrdemCompraClick(QObject* Sender);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);

    // selecao: 1 ticks, 0 unticks every eligible row.
    void SelecionaTodos(int selecao);
    void InverterSelecao();
    // The tick check of the grid: unticking always passes; ticking runs the situation, the
    // expected delivery and the items test, and the last failing one gives ErrorText.
    void cxGridPrincipalDBTVSELECIONADOPropertiesValidate(QObject* Sender, erp::Variant& DisplayValue,
                                                          QString& ErrorText, bool& Error);
    bool possuiItens(double anoOrdemCompra, double numeroOrdemCompra);
    // The grid rows whose tick shows "1".
    int QuantidadeSelecionadas();
    // The ticked orders into the key lists 20 (numbers), 21 (years) and 22 ("YEAR/NUMBER" pairs).
    void RegistraSelecionadas();
    bool ExisteOrdemCompra(double ano, double numero);

    void MainTableAfterOpen(erp::Query& DataSet) override;
    void MainTableAfterPost(erp::Query& DataSet) override;
    void MainTableAfterDelete(erp::Query& DataSet) override;
    // The list ordered by a grid column's field (again: the other direction); the ticks stay.
    void ordenaPor(const QString& campo);
    // The list ordered by a grid column's field in the given direction; an empty field: newest
    // first, the list's own order.
    void ordena(const QString& campo, bool crescente);
    // Counts and sums the whole result again into lblResumo.
    void atualizaResumo();
    void MainTableAfterInsert(erp::Query& DataSet);
    void MainTableBeforePost(erp::Query& DataSet);

protected:
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void showEvent(QShowEvent* event) override;

private:
    void montaBarraFerramentas();
    void montaFiltro(QWidget& area);
    void montaGrade(QWidget& area);
    void ajustaLarguras();
    void montaBotoesSelecao(QWidget& area);
    void ligaEventos();
    // The Empresa box and the company list's current row, on the company with this code.
    void selecionaEmpresa(const erp::Variant& codigo);
    // Why the current order may not be deleted (approved or sent, as the database holds it
    // now), or nothing.
    std::optional<QString> recusaExclusaoLinhaAtual();
    // The current row's facts for the tick and send checks; without lerItens the items are
    // not read and count as present.
    orders::SelecaoOrdem fatosLinhaAtual(bool lerItens = true);
    // The same three tests without a message, the items read last.
    bool elegivelLinhaAtual();
    // One pass of the bulk selection; novoValor gives a row's new tick from its current one,
    // or nothing to skip it.
    void marcaLinhas(const std::function<std::optional<int>(const QString& atual)>& novoValor);
    // The same over the eligible orders of the result the list has not read yet.
    void marcaNaoLidas(const std::function<std::optional<int>(const QString& atual)>& novoValor);
    // Rows just read take the ticks given to them before they were read.
    void marcaLidas(erp::Query& q, int primeira, int quantidade);
    // The ticked rows the list has read, in grid order, as (year, number).
    std::vector<std::pair<double, double>> marcadasLidas() const;
    void mostraResumo();
    // A statement over the list's result, with the list's parameters bound.
    std::unique_ptr<erp::Query> consultaSobreLista(const QStringList& sql) const;

    erp::Query* qryPossuiItens_ = nullptr;
    // Ticks of orders the list has not read yet, by (year, number): a bulk selection covers
    // the whole result. A row takes its tick when it is read.
    std::set<std::pair<qint64, qint64>> marcadasNaoLidas_;
    // The list's order: a field of the grid, or empty for newest first.
    QString campoOrdem_;
    bool ordemCrescente_ = true;
    bool larguras_ = false;  // the columns sized for the grid's font as shown
    // Counts the result once the event loop is back, after the list's first rows are shown.
    QTimer* resumoPendente_ = nullptr;
    // The whole result's count and sums, from the last count.
    int quantidade_ = 0;
    double somaFrete_ = 0;
    double somaValorTotal_ = 0;
    // This browser's editor (a child of the window). The module-wide F_OrdemCompraDiretaDetalhe
    // names the newest browser's; with two browsers open each must use its own.
    TF_OrdemCompraDiretaDetalhe* detalhe_ = nullptr;
};

// The window the last Ex_F_OrdemCompraDireta created; null once a modal one is destroyed.
extern TF_OrdemCompraDireta* F_OrdemCompraDireta;
