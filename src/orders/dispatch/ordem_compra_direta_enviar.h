#pragma once
// TF_OrdemCompraDiretaEnviar: sends the approved orders ticked in the browser to their
// suppliers. It lists the suppliers of those orders; the user chooses per supplier whether to
// send and how (printed, e-mail or web, which is e-mail too). "Enviar" then e-mails each chosen
// order's document as "ORDEM_COMPRA.PDF" through the notification queue, and shows every order
// chosen for printing in one document in the preview window.
//
// An order is marked as sent only once its document reached the supplier's channel: its e-mail
// was queued with the PDF attached (the e-mail, the PDF and the mark in one transaction), or the
// preview showed (or printed) it. An order whose e-mail still waits in the queue is marked and
// not mailed again, so a sending may be repeated after any failure.
//
// Both passes show their progress order by order, and the buyer may cancel between two orders:
// an order is sent whole or left as it was, and the orders not reached keep their ticks.

#include "framework/single_form.h"
#include "orders/dispatch/ordem_compra_documento.h"
#include "platform/core/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QAction;
class QComboBox;
class QLabel;
class QToolButton;
class TEntidade;

namespace erp {
class DataGrid;
class DataSource;
class Query;
struct GridValidation;
}  // namespace erp

class TF_OrdemCompraDiretaEnviar : public TCF_Single_FormXE {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDiretaEnviar(QWidget* AOwner = nullptr);
    ~TF_OrdemCompraDiretaEnviar() override;

    erp::Query* Q_FornecedorGrid = nullptr;
    erp::Query* Q_Fornecedor = nullptr;
    erp::Query* qryRemetente = nullptr;
    erp::Query* qryDadosEmail = nullptr;
    erp::Query* Q_Dados_Empresa = nullptr;
    erp::Query* qryEntidade = nullptr;
    erp::DataSource* DS_FornecedorGrid = nullptr;

    QToolButton* b_Enviar = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QLabel* lblRemetente = nullptr;
    QComboBox* cmbRemetente = nullptr;
    erp::DataGrid* cxGrid1 = nullptr;
    QAction* Enviar1 = nullptr;
    QAction* SelecionarTodos1 = nullptr;

    // The purchase order document, owned by the dialog.
    orders::OrdemCompraDocumento* ppReport1 = nullptr;

    // The browser's part of marking an order as sent: its row of that order shows the marks this
    // workstation wrote. Set by the browser.
    std::function<void(double Numero, double Ano)> AtualizaNavegador;

    void FormShow();
    void Q_FornecedorGridAfterOpen();
    void DBTVFornecedorFORMATO_ENVIOPropertiesValidate(erp::GridValidation& validation);
    void DBTVFornecedorENVIAR_ORDEMPropertiesValidate(erp::GridValidation& validation);
    void b_SelecionarTodosClick();
    void b_EnviarClick();
    // Queues the e-mail of the current row of Q_Fornecedor with the file at caminho and marks the
    // order as sent, in one transaction: both or neither. When an e-mail of the order is still
    // waiting in the queue, none is queued again and the order is marked. Gives why no e-mail
    // was queued (the order is untouched unless the queue held one already), or an empty text
    // when it was queued with the file.
    QString NotificarFornecedor(TEntidade& entidade, const QString& caminho);
    // The entity's "CP" addresses joined by ";".
    QString EmailsEntidade(const erp::Variant& idEntidade);
    void AtualizarOrdemCompra(double Numero, double Ano);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montaJanela();
    // Who queued the e-mail of the current order of Q_Fornecedor (its notification key, as the
    // queue holds it) that still waits for delivery: nobody; this dialog, or someone before the
    // orders were read; another workstation since the orders were read or since this dialog's
    // own e-mail of it. Locks the order's row for the transaction open on its connection.
    enum class NaFila { Nenhum, JaNaFila, OutraEstacao };
    NaFila emailNaFila(const QString& chave);
    // The newest queued notification when the orders were read.
    double ultimaNotificacao_ = 0;
    // The last notification this dialog queued for an order, by the order's notification key:
    // what the queue holds of the order up to it is this workstation's own.
    std::map<QString, double> notificacoesProprias_;
    // Every row of Q_Fornecedor of the grid's current supplier takes the value.
    void propagaFornecedor(const QString& campo, const erp::Variant& valor);
    // What one "Enviar" did, for the message at its end.
    struct Envio {
        // "YEAR/NUMBER (channel)" of each order marked as sent.
        QStringList enviadas;
        // "YEAR/NUMBER: reason" of each order that stayed unsent.
        QStringList naoEnviadas;
        // "YEAR/NUMBER: reason" of each order another workstation e-mailed meanwhile: not sent
        // again.
        QStringList outraEstacao;
        // "YEAR/NUMBER" of each order whose e-mail was waiting in the queue already: marked, not
        // mailed again.
        QStringList jaNaFila;
        // The buyer cancelled: the orders not reached are in naoEnviadas, untouched.
        bool cancelado = false;
    };
    // The two passes of "Enviar": by e-mail (emails: how many ticked orders go that way), then
    // in print.
    void enviaEmails(qint64 emails, Envio& envio);
    void imprime(const std::vector<orders::OrdemDocumento>& ordens, Envio& envio);
};
