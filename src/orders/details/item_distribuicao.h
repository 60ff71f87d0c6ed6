#pragma once
// TItemDistribuicao: the item editor's group box "Distribuição Financeira". The value of a
// direct-application item is split into rows of TAURA_MAT.ITEM_COMPRA_CUSTO, each an account,
// an optional cost object and an amount; the rows must add up to the item total before the
// item may be saved or its window closed. Rows are typed one by one in the entry dialog
// (TF_OrdemCompraDiretaDetalheItemDistribuicao, which this section owns while the item is a
// direct-application one) or generated in one step from a distribution table.
//
// The section keeps the item's rows (Q_Distrib), their stored totals (Q_TotalDistrib) and the
// first stored row (Q_DadosPrimeiroItemIncluido), checks each row before it is stored, and
// deletes the rows when the item is saved as a stock item. It learns about the item through the
// TItemDistribuicaoHost the item editor implements.
//
// Embedding in the item editor (which implements TItemDistribuicaoHost):
//   FormCreate:          secao = new TItemDistribuicao(*this, this); the layout takes
//                        secao->gbDistribuicao; tamanhoOriginalGrupoDistribuicao is its height.
//   FormShow:            secao->vNaoValidarDistribuicao = false (the order editor does the same
//                        when it inserts an item, and sets it after its own approval refusal).
//   AjustaTipoAplicacao: secao->AjustaTipoAplicacao(<second item of rgAplicacao>), then the height.
//   ConfiguraEdicao:     secao->ConfiguraEdicao(permiteAlteracao).
//   B_GravaClick, B_NovoClick: go on only when secao->ValidaDistribuicao() is true.
//   the item's save:     secao->excluiDistribuicao() for a stock item, in the save's transaction.
//   FormCloseQuery:      closing allowed when secao->podeFechar().

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QToolButton;
class TF_OrdemCompraDiretaDetalheItemDistribuicao;
class TItemDistribuicaoHost;

namespace erp {
class DataEdit;
class DataGrid;
class DataSource;
class Query;
}  // namespace erp

class TItemDistribuicao : public QObject {
    Q_OBJECT
public:
    // The group box is made a child of parent; the entry dialog gets parent as its owner.
    TItemDistribuicao(TItemDistribuicaoHost& host, QWidget* parent);
    ~TItemDistribuicao() override;

    QGroupBox* gbDistribuicao = nullptr;
    QLabel* lblTabela = nullptr;
    erp::DataEdit* edtTabelaDistribuicao = nullptr;  // unbound
    QToolButton* btnTabelaDistribuicao = nullptr;
    QToolButton* btnGerarDistribuicao = nullptr;
    QLabel* txtTabelaDistribuicao = nullptr;
    erp::DataGrid* cxGridItemDBTV = nullptr;
    QToolButton* B_Adiciona = nullptr;
    QToolButton* B_Altera = nullptr;
    QToolButton* B_Exclui = nullptr;

    erp::Query* Q_Distrib = nullptr;
    erp::Query* Q_TotalDistrib = nullptr;
    erp::Query* Q_DadosPrimeiroItemIncluido = nullptr;
    erp::DataSource* DS_Distrib = nullptr;
    erp::DataSource* DS_TotalDistrib = nullptr;

    // The row's VALOR before its current edit; 0 for a new row.
    double Valor_Antigo_Distrib = 0;
    // When true, the item window may close without the completeness check. False when the item
    // editor is shown (and when the order editor inserts an item); true after an approval-limit
    // refusal, of a distribution row here or of the item in the order editor.
    bool vNaoValidarDistribuicao = false;

    // The entry dialog while the item is a direct-application one; null otherwise.
    TF_OrdemCompraDiretaDetalheItemDistribuicao* F_Distribuicao() const { return dialogo_.get(); }
    TItemDistribuicaoHost& host() const { return host_; }

    // The section's part of the editor's AjustaTipoAplicacao: for direct application, the rows
    // of the item reopened, a new entry dialog and the group box shown; otherwise no dialog and
    // the group box hidden.
    void AjustaTipoAplicacao(bool aplicacaoDireta);
    // The section's part of the editor's ConfiguraEdicao: the table edit writable, the buttons
    // enabled, when the order may be changed.
    void ConfiguraEdicao(bool permiteAlteracao);
    // True when the item may be saved, renewed or closed: the stored rows of a direct-application
    // item add up to its current total; always for a stock item and for an order that may not
    // change. Writes nothing. Shows its own message when it returns false.
    bool ValidaDistribuicao();
    // The same check without its message: whether the stored rows add up to the item's total.
    bool distribuicaoConfere();
    // Deletes the item's stored rows, in the transaction the caller holds: a stock item loses
    // them in the same transaction as its save.
    void excluiDistribuicao();
    // What the editor's close query asks: vNaoValidarDistribuicao or ValidaDistribuicao; with
    // semAviso, distribuicaoConfere instead of ValidaDistribuicao.
    bool podeFechar(bool semAviso = false);

    void AtualizaTotalDistribuicao();
    void AbreDistribuicao();

    void B_AdicionaClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);
    void btnTabelaDistribuicaoClick(QObject* Sender);
    void edtTabelaDistribuicaoExit(QObject* Sender);
    void edtTabelaDistribuicaoKeyDown(QObject* Sender, int& Key);
    void btnGerarDistribuicaoClick(QObject* Sender);

    void Q_DistribAfterOpen(erp::Query& DataSet);
    void Q_DistribBeforeInsert(erp::Query& DataSet);
    void Q_DistribAfterInsert(erp::Query& DataSet);
    void Q_DistribBeforeEdit(erp::Query& DataSet);
    void Q_DistribBeforePost(erp::Query& DataSet);
    void Q_TotalDistribAfterOpen(erp::Query& DataSet);

private:
    void montaGrupo();
    void montaConsultas();
    void criaDialogo();
    void descartaDialogo();
    // The entry dialog, made when there is none (its fields and account rules serve the checks).
    TF_OrdemCompraDiretaDetalheItemDistribuicao& dialogo();
    // Stores the item row first when it is being edited or inserted, so that it exists in the
    // database before its shares.
    // Stores the item row while it is being edited; junto runs in the same transaction (or
    // alone, when the row is stored already).
    void gravaItemSeEditando(const std::function<void()>& junto = {});
    double idItem() const;
    double valorTotalItem() const;
    // The stored rows' sum, formatted, when it does not add up to the item's total; nothing when
    // it does or when there is nothing to check (see ValidaDistribuicao).
    std::optional<QString> somaDivergenteGuardada();
    // The account rules (and the unified-chart and approval-limit checks) of Q_DistribBeforePost.
    void verificaContaDaLinha(erp::Query& linha);
    void verificaAlcadas(erp::Query& linha);

    TItemDistribuicaoHost& host_;
    QWidget* janela_;
    QPointer<QGroupBox> grupo_;  // owned by the window; deleted first by this object
    std::unique_ptr<TF_OrdemCompraDiretaDetalheItemDistribuicao> dialogo_;
};
