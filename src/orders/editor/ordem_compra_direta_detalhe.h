#pragma once
// TF_OrdemCompraDiretaDetalhe: the order editor, for now the header of an order. It edits the
// browser's current row in place (its controls are bound to the browser's dsMainTable) through
// the editor base's record flow, so that saving applies the browser's pending changes to
// TAURA_MAT.ORDEM_COMPRA. Leaving a code field checks the code and fills its description.
//
// One instance lives as long as the browser that creates it.

#include "framework/detail_grid.h"

class QLabel;
class TF_OrdemCompraDireta;

namespace erp {
class DataDateEdit;
class DataEdit;
class DataLabel;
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

    erp::DataLabel* txtEmpresa = nullptr;
    erp::DataLabel* txtOrdemCompra = nullptr;
    erp::DataLabel* txtSituacao = nullptr;
    erp::DataEdit* edtFornecedor = nullptr;
    erp::DataLabel* txtFornecedor = nullptr;
    erp::DataEdit* edtCategoria = nullptr;
    erp::DataLabel* txtCategoria = nullptr;
    erp::DataDateEdit* edtEmissao = nullptr;
    erp::DataDateEdit* edtFaturamento = nullptr;
    erp::DataEdit* edtMoeda = nullptr;
    erp::DataLabel* txtMoeda = nullptr;
    erp::DataDateEdit* edtPrevisaoEntrega = nullptr;
    erp::DataEdit* edtLocalEntrega = nullptr;
    erp::DataLabel* txtLocalEntrega = nullptr;
    erp::DataEdit* edtTransportadora = nullptr;
    erp::DataLabel* txtTransportadora = nullptr;
    erp::DataRadioGroup* rgFretePorConta = nullptr;
    erp::DataEdit* edtValorFrete = nullptr;
    erp::DataMemo* edtJustificativa = nullptr;

    // The code rules: each reads its code (null as 0); 0 clears the description; a code not
    // found shows its error, clears the description and aborts; a found one fills it.
    void edtFornecedorExit(QObject* Sender);
    void edtCategoriaExit(QObject* Sender);
    // Also run by the browser on every new order, after it set the company's currency.
    void edtMoedaExit(QObject* Sender);
    void edtLocalEntregaExit(QObject* Sender);
    void edtTransportadoraExit(QObject* Sender);

    void FormShow(QObject* Sender) override;

private:
    void montaCampos();
    // The order row: the browser's current row.
    erp::Query& ordem() const;

    erp::DataSource* dsOrdem_ = nullptr;  // the browser's; not owned
};

// The module-wide instance, created by the browser; null when there is none.
extern TF_OrdemCompraDiretaDetalhe* F_OrdemCompraDiretaDetalhe;
