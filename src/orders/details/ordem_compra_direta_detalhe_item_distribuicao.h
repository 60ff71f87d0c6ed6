#pragma once
// TF_OrdemCompraDiretaDetalheItemDistribuicao: the small modal window in which one distribution
// row of a direct-application item is typed: its amount, its account ("Empenho" or "Conta
// Contábil", by the company's chart of accounts) and its cost object. It edits the current row
// of the distribution section's Q_Distrib in place and shows the section's stored totals. It
// checks the account when the user leaves it, offers lookups for the account and the cost
// object, and fixes, frees or clears the cost object by the account's rules; whether the row may
// be stored is decided by the section's checks when the row is posted.
//
// The section creates it when the item becomes a direct-application item and discards it when
// the item stops being one.

#include "framework/detail_grid.h"
#include "item_distribuicao_regras.h"

class QGroupBox;
class QLabel;
class QToolButton;
class TItemDistribuicao;

namespace erp {
class DataEdit;
class DataLabel;
class Query;
}  // namespace erp

class TF_OrdemCompraDiretaDetalheItemDistribuicao : public TCF_DetailGridXE {
    Q_OBJECT
public:
    TF_OrdemCompraDiretaDetalheItemDistribuicao(TItemDistribuicao& secao, QWidget* AOwner);
    ~TF_OrdemCompraDiretaDetalheItemDistribuicao() override;

    QLabel* Label1 = nullptr;
    erp::DataLabel* dbLbl_Distribuido = nullptr;
    QLabel* Label2 = nullptr;
    erp::DataLabel* dbLbl_ADistribuir = nullptr;
    QLabel* Label3 = nullptr;
    erp::DataEdit* dbValor = nullptr;
    QGroupBox* gbDestino = nullptr;
    QLabel* Label4 = nullptr;  // "Empenho" or "Conta Contábil"
    erp::DataEdit* dbEmpenho = nullptr;
    QToolButton* b_Empenho = nullptr;
    erp::DataLabel* dbLbl_Empenho = nullptr;
    QLabel* Label5 = nullptr;
    erp::DataEdit* dbObjCusto = nullptr;
    QToolButton* b_ObjCusto = nullptr;
    erp::DataLabel* dbLbl_Objeto = nullptr;

    // The rules of one account (CODIGO_EMPENHO, POSSUI_CENTRO_CUSTO, POSSUI_OBJETO_CUSTO,
    // CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO); empty when none matches.
    erp::Query* Q_ContaContabil = nullptr;

    // Set at every showing: the order's company and the unified-chart flag (1 = unified; no
    // configuration value counts as 0).
    int Empresa = 0;
    int plano_contas_unificado = 0;

    // Loads the account's rules for Empresa and applies them to the row and the cost-object
    // controls: the cost object fixed (filled in, locked), free, or none (cleared, locked).
    void verifica_conta_contabil(double codigo_empenho);

    void FormShow(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;

    void dbEmpenhoExit(QObject* Sender);
    void dbEmpenhoKeyDown(QObject* Sender, int& Key);
    void b_EmpenhoClick(QObject* Sender);
    void dbObjCustoExit(QObject* Sender);
    void dbObjCustoKeyDown(QObject* Sender, int& Key);
    void b_ObjCustoClick(QObject* Sender);

    // The account mode of the current item and chart.
    orders::distribuicao::ModoConta modoConta() const;
    // The rules last loaded, read as numbers (0 when none).
    int possuiCentroCusto() const;
    int possuiObjetoCusto() const;
    qint64 codigoContaContabil() const;

private:
    void montaCampos();
    // The distribution row, put into edit when it browses.
    erp::Query& linhaEmEdicao();
    void travaObjetoCusto(bool travado);

    TItemDistribuicao& secao_;
};
