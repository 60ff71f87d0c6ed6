#pragma once
// TF_OrdemCompraDiretaDetalheItem: the item editor. It edits, in place, the current row of the
// order editor's Q_ItemCompra through the editor base's record flow: which material, stock or
// direct application, quantity, unit value, IPI (a percentage or an amount), ICMS-ST, addition
// and discount, and the item total. Saving posts the row (the order editor's item checks run)
// and applies it in a transaction.
//
// The lower group "Distribuição Financeira" is the cost distribution section (TItemDistribuicao)
// of a direct-application item: the item is saved, renewed or closed only when its distribution
// adds up.
//
// One instance lives as long as the order editor that creates it.

#include "framework/detail_grid.h"
#include "orders/details/item_distribuicao_host.h"
#include "orders/model/item_guardado.h"

class QGroupBox;
class QToolButton;
class TF_OrdemCompraDiretaDetalhe;
class TItemDistribuicao;

namespace erp {
class DataEdit;
class DataLabel;
class DataLookupComboBox;
class DataRadioGroup;
class DataSource;
class Query;
}  // namespace erp

class TF_OrdemCompraDiretaDetalheItem : public TCF_DetailGridXE, public TItemDistribuicaoHost {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDiretaDetalheItem(TF_OrdemCompraDiretaDetalhe* AOwner);
    ~TF_OrdemCompraDiretaDetalheItem() override;

    // The window's full height and the distribution group's, in pixels, taken at creation.
    int tamanhoOriginalTela = 0;
    int tamanhoOriginalGrupoDistribuicao = 0;
    // The group "Distribuição Financeira": the item's distribution rows, their checks and the
    // entry dialog; it also keeps Valor_Antigo_Distrib and vNaoValidarDistribuicao.
    TItemDistribuicao* secaoDistribuicao = nullptr;  // a child of the window

    erp::DataRadioGroup* rgAplicacao = nullptr;
    erp::DataEdit* edtMaterial = nullptr;
    QToolButton* btnMaterial = nullptr;
    erp::DataLabel* txtMaterial = nullptr;
    erp::DataEdit* edtQuantidade = nullptr;
    erp::DataLabel* txtUnidade = nullptr;
    erp::DataEdit* edtValorUnitario = nullptr;
    erp::DataEdit* edtIPI = nullptr;
    erp::DataLookupComboBox* cmbTipo = nullptr;
    erp::DataEdit* edtST = nullptr;
    erp::DataEdit* edtAcrescimo = nullptr;
    erp::DataEdit* edtDesconto = nullptr;
    erp::DataLabel* txtValorTotal = nullptr;
    QGroupBox* gbDistribuicao = nullptr;  // the section's group box

    erp::Query* Q_TipoIpi = nullptr;
    erp::DataSource* DS_TipoIpi = nullptr;

    void FormShow(QObject* Sender) override;
    // The distribution group shown for a direct-application item, hidden otherwise.
    void AjustaTipoAplicacao();
    // Every input writable while the order may be changed, read-only otherwise.
    void ConfiguraEdicao();
    // Gross value, IPI percentage and amount, and the item total, while the order may change.
    void CalculaTotalItem();
    void rgAplicacaoExit(QObject* Sender);
    void btnMaterialClick(QObject* Sender);
    void edtMaterialKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtMaterialExit(QObject* Sender);
    void B_GravaClick(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;
    // Closing is allowed after a refusal, or when the distribution is complete; otherwise the
    // buyer is asked whether to discard what was entered for the item, and leaves on Yes. After
    // a save the database ended, the question comes without the divergence message.
    bool FormCloseQuery();
    // The distribution completeness check; it writes nothing.
    bool ValidaDistribuicao();

    // What the distribution section reads of this editor.
    erp::Query& itemCompra() override { return item(); }
    bool aplicacaoDireta() const override;
    bool permiteAlteracao() const override;
    int empresaOrdem() const override;
    int empresaSelecionada() const override;
    void gravaItem(const std::function<void()>& junto = {}) override;

protected:
    // The order's total is stored with the item, in the item's transaction; a stock item's
    // distribution rows go in it too.
    void gravaNaMesmaTransacao() override;
    void transacaoEncerrada(bool gravado) override;

private:
    void montaCampos();
    void ligaEventos();
    erp::Query& item() const;
    // Puts the item and its distribution back as the window found them and drops the row's edit.
    void descartaItem();
    // Runs a save of the item, remembering when the database ended it (the error goes on).
    void lembraFalhaNoBanco(const std::function<void()>& gravacao);

    std::function<void()> junto_;  // what the save in progress stores with the item
    orders::ItemGuardado guardado_;  // the item as stored when the window showed it
    bool salvamentoFalhouNoBanco_ = false;  // the last save of this showing ended in a database error
                                            // (reset by a save that succeeds)

    TF_OrdemCompraDiretaDetalhe* ordemEditor_ = nullptr;  // the owner
    erp::DataSource* dsItem_ = nullptr;                   // the order editor's; not owned
};

// The module-wide instance: the item editor of the newest order editor; null when none.
extern TF_OrdemCompraDiretaDetalheItem* F_OrdemCompraDiretaDetalheItem;
