#pragma once
// TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios: the supplier's payment preference and bank
// data. The closing of an order opens it when the supplier's data is incomplete: the opener sets
// CODIGO_FORNECEDOR of Qr_FornecedorDadosBancario, opens it and shows the window modally. The
// user picks deposit, boleto or PIX and fills what that method needs; saving checks it and writes
// it to TAURA_MAT.FORNECEDOR with one update of its own, which commits. The supplier record is
// held in edit while the window is shown but never posted: whatever the controls changed in it is
// discarded with the window.
//
// Created for one use and released after it closes (see MostraDadosBancarios).

#include "dados_bancarios_conferencia.h"
#include "framework/detail_grid.h"

#include <cstdint>

class QToolButton;

namespace erp {
class DataEdit;
class DataLabel;
class DataMemo;
class DataRadioGroup;
class DataSource;
class Query;
}  // namespace erp

class TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios : public TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios(QWidget* AOwner = nullptr);
    ~TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios() override;

    // The supplier record, for "F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR", on the session's main
    // connection.
    erp::Query* Qr_FornecedorDadosBancario = nullptr;
    erp::DataSource* DS_FornecedorDadosBancario = nullptr;

    erp::DataLabel* DBT_NomeFornecedor = nullptr;
    erp::DataRadioGroup* DBRG_FormaLancamento = nullptr;
    erp::DataEdit* DBE_Banco = nullptr;
    QToolButton* SB_Banco = nullptr;
    erp::DataLabel* DBText2 = nullptr;
    erp::DataEdit* DBE_Agencia = nullptr;
    erp::DataEdit* DBE_DigitoAgencia = nullptr;
    erp::DataEdit* DBE_ContaCorrente = nullptr;
    erp::DataEdit* DBE_DigitoConta = nullptr;
    erp::DataRadioGroup* DBRG_TipoChavePix = nullptr;
    erp::DataMemo* DBM_ChavePix = nullptr;

    void FormShow(QObject* Sender) override;
    void Qr_FornecedorDadosBancarioAfterScroll(erp::Query& DataSet);
    // Applies and commits the record's own changes should it ever be posted; saving never posts it.
    void Qr_FornecedorDadosBancarioAfterPost(erp::Query& DataSet);
    void DBRG_FormaLancamentoClick(QObject* Sender);
    void DBRG_TipoChavePixClick(QObject* Sender);
    void DBRG_TipoChavePixPropertiesChange(QObject* Sender);
    // Key is the typed character; QChar() discards it.
    void DBM_ChavePixKeyPress(QObject* Sender, QChar& Key);
    void DBM_ChavePixExit(QObject* Sender);
    void DBE_BancoExit(QObject* Sender);
    // Key is the key's code as the edit reports it (Qt::Key_F3 for F3); 0 swallows the key.
    void DBE_BancoKeyDown(QObject* Sender, int& Key);
    void SB_BancoClick(QObject* Sender);
    void B_GravaClick(QObject* Sender) override;

    void ConfereDadosBancarios();
    void GravaDadosBancarios();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaCampos();
    // The control states for a payment method (the stored one or the one just clicked).
    void ajustaControles(const QString& forma);
    // The key type selection cleared, in the control and in the record.
    void limpaTipoChave();
    erp::orders::DadosBancarios dadosDosControles() const;
    QWidget* controleDe(erp::orders::CampoBancario campo) const;
};

// The module-wide instance while one is shown; null otherwise.
extern TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios* F_OrdemCompraDiretaDetalhePagamentoDadosBancarios;

// What the closing of an order does: creates the window (owned by the application), reads the
// supplier's record, shows the window modally and releases it, also after an error.
void MostraDadosBancarios(std::int64_t codigoFornecedor);
