#pragma once
// TF_OrdemCompraDiretaDetalhe: the order editor. It edits the browser's current row in place
// (the header's controls are bound to the browser's dsMainTable) through the editor base's
// record flow, so that saving applies the browser's pending changes to TAURA_MAT.ORDEM_COMPRA.
//
// The window file builds the controls; the behaviour lives in one file per area: showing and
// the read-only state (exibicao), the header lookups and code rules (regras), the save checks
// (gravacao), items and totals (itens), installments (parcelas) and the divergence tab
// (divergencias).
//
// One instance lives as long as the browser that creates it, so the window's state
// (permiteAlteracao, condicaoPagamentoCompraOld) carries over from one order to the next.

#include "framework/detail_grid.h"

#include <functional>

class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QTabWidget;
class QToolButton;
class TF_OrdemCompraDireta;
class TF_OrdemCompraDiretaDetalheItem;

namespace erp {
class DataCheckBox;
class DataDateEdit;
class DataEdit;
class DataGrid;
class DataLabel;
class DataLookupComboBox;
class DataMemo;
class DataRadioGroup;
class DataSource;
class Query;
}  // namespace erp

class TF_OrdemCompraDiretaDetalhe : public TCF_DetailGridXE {
    Q_OBJECT
public:
    // The browser owns the editor, and the editor shows the browser's current order.
    explicit TF_OrdemCompraDiretaDetalhe(TF_OrdemCompraDireta* AOwner);
    ~TF_OrdemCompraDiretaDetalhe() override;

    // The order shown may be changed; set when the window is shown (false at creation).
    bool permiteAlteracao = false;
    // The payment condition before the user changes it.
    double condicaoPagamentoCompraOld = 0;

    QWidget* Template_Separator3 = nullptr;
    QToolButton* B_FecharReabrir = nullptr;

    // Header panel.
    QWidget* pnlCabecalho = nullptr;
    erp::DataLabel* txtEmpresa = nullptr;
    erp::DataEdit* edtFornecedor = nullptr;
    QToolButton* btnFornecedor = nullptr;
    erp::DataLabel* txtFornecedor = nullptr;
    erp::DataEdit* edtCategoria = nullptr;
    QToolButton* btnCategoria = nullptr;
    erp::DataLabel* txtCategoria = nullptr;
    erp::DataDateEdit* edtEmissao = nullptr;
    erp::DataDateEdit* edtFaturamento = nullptr;
    erp::DataEdit* edtMoeda = nullptr;
    QToolButton* btnMoeda = nullptr;
    erp::DataLabel* txtMoeda = nullptr;
    erp::DataCheckBox* DBCkB_Redespacho = nullptr;
    QLabel* Destino = nullptr;
    erp::DataLabel* DBT_Destino = nullptr;
    erp::DataLabel* txtTotal = nullptr;
    erp::DataLabel* txtOrdemCompra = nullptr;
    erp::DataLabel* txtSituacao = nullptr;
    erp::DataLabel* txtOrigem = nullptr;
    QLabel* lblOrdemVenda = nullptr;
    erp::DataLabel* txtOrdemVenda = nullptr;
    QLabel* imgBRCFOOD = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* tabItensComprados = nullptr;
    QWidget* tabCondicoesComerciais = nullptr;
    QWidget* tabEntrega = nullptr;
    QWidget* tabObservacao = nullptr;
    QWidget* tabOcorrenciasDivergencias = nullptr;
    QWidget* tabHistorico = nullptr;
    erp::DataGrid* view_HistoricoOrdem = nullptr;

    // Itens Comprados.
    erp::DataGrid* cxGridItem = nullptr;
    erp::DataLabel* txtSubTotal = nullptr;
    erp::DataLabel* txtTotalFrete = nullptr;
    erp::DataLabel* txtTotalDesconto = nullptr;
    erp::DataLabel* txtTotalAcrescimo = nullptr;
    erp::DataLabel* txtTotalIPI = nullptr;
    erp::DataLabel* txtTotalST = nullptr;
    erp::DataLabel* txtTotalGeral = nullptr;
    QToolButton* B_Adiciona = nullptr;
    QToolButton* B_Altera = nullptr;
    QToolButton* B_Exclui = nullptr;

    // Condições Comerciais.
    erp::DataDateEdit* edtPrevisaoEntrega = nullptr;
    erp::DataLookupComboBox* cmbPrazoPagamento = nullptr;
    erp::DataLabel* txtPercentualDescontoPrazoPagamento = nullptr;
    QGroupBox* gbParcelas = nullptr;
    erp::DataGrid* cxGridParcelas = nullptr;
    QToolButton* btnGeraParcelas = nullptr;
    QToolButton* btnAlteraParcela = nullptr;
    QMenu* PopupMenu3 = nullptr;  // the installment grid's
    QAction* Adiciona3 = nullptr;
    QAction* Modifica3 = nullptr;
    QAction* Exclui3 = nullptr;
    erp::DataEdit* edtDesconto = nullptr;
    erp::DataLookupComboBox* cmbTipoDesconto = nullptr;
    erp::DataEdit* edtAcrescimo = nullptr;
    erp::DataLookupComboBox* cmbTipoAcrescimo = nullptr;

    // Entrega.
    erp::DataEdit* edtLocalEntrega = nullptr;
    QToolButton* btnLocalEntrega = nullptr;
    erp::DataLabel* txtLocalEntrega = nullptr;
    erp::DataEdit* edtTransportadora = nullptr;
    QToolButton* btnTransportadora = nullptr;
    erp::DataLabel* txtTransportadora = nullptr;
    erp::DataRadioGroup* rgFretePorConta = nullptr;
    erp::DataEdit* edtValorFrete = nullptr;

    // Observação.
    QGroupBox* gbJustificativa = nullptr;
    erp::DataMemo* edtJustificativa = nullptr;

    // Ocorrências de Divergências: both read-only.
    erp::DataGrid* view_ItensOcorrencias = nullptr;
    erp::DataGrid* view_ConsultaLog = nullptr;

    // Result sets the window owns.
    erp::Query* Q_ItemCompra = nullptr;
    erp::DataSource* DS_ItemCompra = nullptr;
    erp::Query* Q_TipoAcrescimoDesconto = nullptr;
    erp::DataSource* DS_TipoAcrescimoDesconto = nullptr;
    erp::Query* Q_ListaCondicaoPagamento = nullptr;
    erp::DataSource* DS_ListaCondicaoPagamento = nullptr;
    erp::Query* Q_CondicaoPagamento = nullptr;
    erp::DataSource* DS_CondicaoPagamento = nullptr;
    erp::Query* Q_ItensOcorencias = nullptr;
    erp::DataSource* DS_ItensOcorencias = nullptr;
    erp::Query* Q_Historico = nullptr;
    erp::DataSource* DS_Historico = nullptr;
    erp::Query* Q_HistoricoOrdem = nullptr;
    erp::DataSource* DS_HistoricoOrdem = nullptr;

    // Showing: the order's parameters, totals, installments, situation and read-only state.
    void FormShow(QObject* Sender) override;
    // txtSituacao in red for orders waiting for the buyer, navy otherwise.
    void CorSituacao();
    // Every header input writable for an order that may be changed, read-only otherwise.
    void HabilitaEdicao();
    void DBCkB_RedespachoClick(QObject* Sender);
    void PageControl1Change(QObject* Sender);

    // The lookups: each acts only while its button is enabled; a pick writes the code and runs
    // the edit's rule at once. F3 in an edit clicks its button.
    void btnFornecedorClick(QObject* Sender);
    void btnCategoriaClick(QObject* Sender);
    void btnMoedaClick(QObject* Sender);
    void btnLocalEntregaClick(QObject* Sender);
    void btnTransportadoraClick(QObject* Sender);
    void edtFornecedorKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCategoriaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtMoedaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtLocalEntregaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtTransportadoraKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    // The code rules: each reads its code (null as 0); 0 clears the description; a code not
    // found shows its error, clears the description and aborts; a found one fills it.
    void edtFornecedorExit(QObject* Sender);
    void edtCategoriaExit(QObject* Sender);
    // Also run by the browser on every new order, after it set the company's currency.
    void edtMoedaExit(QObject* Sender);
    void edtLocalEntregaExit(QObject* Sender);
    void edtTransportadoraExit(QObject* Sender);

    // The save checks: true when the order may be saved or closed. Every check runs and
    // shows its own box.
    bool ValidaGravacao();
    void B_NovoClick(QObject* Sender) override;
    void B_GravaClick(QObject* Sender) override;

    // Re-reads the items with the order's freight, discount and addition and, while the order
    // may be changed and is being edited, writes the order total.
    void AtualizaTotais();
    // Opens itens (the items query) with the order's freight, discount and addition; false
    // when the order has no items, and then it has no totals.
    bool abreTotais(erp::Query& itens);
    void edtDescontoExit(QObject* Sender);
    void edtAcrescimoExit(QObject* Sender);
    void cmbTipoDescontoExit(QObject* Sender);
    void cmbTipoAcrescimoExit(QObject* Sender);

    // Re-reads the payment conditions of the order's supplier and the order's installments.
    void AbreCondicoesPagamento();
    // Remembers the condition before the buyer opens the box.
    void cmbPrazoPagamentoEnter(QObject* Sender);
    // A new condition, confirmed, regenerates the installments; refused, the old one returns.
    void cmbPrazoPagamentoCloseUp(QObject* Sender);
    // Generates the installments, asking first when there are some.
    void btnGeraParcelasClick(QObject* Sender);
    // Saves the order with the condition's discount and its new total, then generates its
    // installments in the database.
    void GeraParcelas();
    // A condition whose rows add up to more than 100 % is refused: its message shown, true.
    bool condicaoRecusada();
    // Lets the buyer change the current installment; it is stored when posted.
    void btnAlteraParcelaClick(QObject* Sender);
    void Q_CondicaoPagamentoAfterPost(erp::Query& DataSet);

    // Item actions: the order row is saved first (a refusal ends the action), then the item
    // editor adds, changes or deletes the current item; the totals follow, also after a failure.
    void B_AdicionaClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    // After every open of the items: their flags and formats, and the traceability mark.
    void Q_ItemCompraAfterOpen(erp::Query& DataSet);
    // A new item's keys and defaults.
    void Q_ItemCompraAfterInsert(erp::Query& DataSet);
    // The checks an item passes before it is saved: traceability and approval-limit rules.
    void Q_ItemCompraBeforePost(erp::Query& DataSet);

    // Closes a pending order (caption "&Fechar") or reopens a closed one, then saves the row.
    void B_FecharReabrirClick(QObject* Sender);
    // The database user may approve the order's value: a special limit of the first item's
    // material group, else a limit of the company, else an active workflow approver.
    bool PossuiAlcada();
    // Supplier data incomplete: a warning and the bank data window; still incomplete after it,
    // the closing aborts.
    void VerificaPreferenciaPagamento(double codigoFornecedor);
    bool PendenciaFormaPagamento(double codigoFornecedor);

    // This order editor's item editor (a child of the window).
    TF_OrdemCompraDiretaDetalheItem* detalheItem() const { return detalheItem_; }
    // The order row: the browser's current row.
    erp::Query& ordem() const;
    // The browser that owns this editor (its company box is the selected company).
    TF_OrdemCompraDireta* browser() const { return browser_; }
    // Inside an item's save, deletion or discard: the order's total that its items now give is
    // written in that same transaction, so that no moment stores one without the other.
    void gravaTotalNaTransacao();
    // After that transaction: the order row's change confirmed, or kept for its next save.
    void totalNaTransacaoEncerrado(bool gravado);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The installments generated while the order's save stores its new total.
    void gravaNaMesmaTransacao() override;
    // A committed save took the installments that were due with it.
    void transacaoEncerrada(bool gravado) override;

private:
    void montaBarraFerramentas();
    void montaCabecalho();
    void montaAbas();
    QWidget* montaAbaItens();
    QWidget* montaAbaCondicoes();
    QWidget* montaAbaEntrega();
    QWidget* montaAbaObservacao();
    QWidget* montaAbaDivergencias();
    QWidget* montaAbaHistorico();
    void criaConsultas();
    void ligaEventos();

    // Saves the order row (post and apply, the browser's checks run) and goes on editing it.
    void gravaOrdem();
    // The lookup of one code edit: the dialog over sql, the pick written into campo, the rule.
    void pesquisa(QToolButton* botao, erp::DataEdit* edit, const QString& sql, const char* campo,
                  void (TF_OrdemCompraDiretaDetalhe::*regra)(QObject*));
    // Steps of showing after the category rule: they also run when that rule refuses, so an
    // order that may not be changed never stays writable.
    void preparaSituacao();
    void reabreParcelas();
    void abreDivergencias();
    void abreHistorico();
    // B_FecharReabrirClick's work: closes a pending order, reopens a closed one.
    void fechaOuReabre();
    // Runs one item action, then the totals, also when the action failed; after a successful
    // one the order's new total is stored with the items.
    void acaoItem(const std::function<void()>& acao);
    void gravaTotal();
    // The database block that writes the installments of the order row's condition and total.
    void executaGeracaoParcelas();
    // Set while a generation waits for the order's save: the save that commits stores them.
    bool geraParcelasAoGravar_ = false;
    // Refuses a material that another item of the order already holds.
    void verificaMaterialRepetido(erp::Query& item);
    void verificaRastreabilidade(erp::Query& item);
    void verificaRegrasAlcada(erp::Query& item);
    // Closing and reopening; fechaOrdem is false when the save checks refused.
    bool fechaOrdem();
    void aprovaOrdem();
    void submeteWorkflow();
    void reabreOrdem();

    TF_OrdemCompraDireta* browser_ = nullptr;  // the owner
    TF_OrdemCompraDiretaDetalheItem* detalheItem_ = nullptr;  // a child of the window
    erp::DataSource* dsOrdem_ = nullptr;        // the browser's; not owned
};

// The module-wide instance, created by the browser; null when there is none.
extern TF_OrdemCompraDiretaDetalhe* F_OrdemCompraDiretaDetalhe;
