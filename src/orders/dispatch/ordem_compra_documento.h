#pragma once
// The purchase order document: the printed form of one or more approved direct purchase
// orders as the supplier receives it. It reads its main query Q_Relatorio (one row per approved
// item) and, per order and item, the installments, requisitions, conditions and remark, and
// lays them out with the report layer, one group per order starting on a new page. The same
// pages go to a PDF file, the preview or a printer.
//
// The sending dialog owns one document for its whole life: the company logo is loaded once and
// the installment headings, once set, stay. Producing an order's document marks it as sent
// through AtualizarOrdemCompra, only once the output holds it: a PDF that could not be written
// marks nothing.

#include "orders/dispatch/ordem_compra_bandas.h"
#include "platform/report/report_page.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace erp {
class Query;
}

namespace orders {

// An order of the document: year and number.
struct OrdemDocumento {
    double ano = 0;
    double numero = 0;
    // By year, then number: the order of a document.
    auto operator<=>(const OrdemDocumento&) const = default;
};

// What one production made: the pages and the orders they hold, in printing order.
struct ProducaoDocumento {
    erp::report::Document documento;
    std::vector<OrdemDocumento> ordens;
};

class OrdemCompraDocumento : public QObject {
    Q_OBJECT
public:
    // Marks an order as sent; the sending dialog gives its own (which also updates the
    // browser's row); without one, marcaOrdemEnviada below.
    using Marcador = std::function<void(double Numero, double Ano)>;
    // Asked before each order is laid out; false stops the production there, with the orders
    // laid out before it.
    using Etapa = std::function<bool(const OrdemDocumento&)>;

    explicit OrdemCompraDocumento(QObject* parent = nullptr);
    ~OrdemCompraDocumento() override;

    erp::Query* Q_Relatorio = nullptr;
    erp::Query* Q_Solicitacao = nullptr;
    erp::Query* Q_PagamentoCompra = nullptr;
    erp::Query* Q_CondicaoFE = nullptr;
    erp::Query* Q_CondicaoF = nullptr;
    erp::Query* QR_Obs = nullptr;

    Marcador AtualizarOrdemCompra;

    // Opens Q_Relatorio on the orders of key list chave (1 or 2) of year ano: the order numero,
    // or every order of the list when numero is 0.
    void Abre(int chave, double numero, double ano);
    // The installment headings of the first row of Q_Relatorio. Each order of a production
    // prints the headings of its own row, so that an e-mailed copy reads as the printed one.
    void AjustaCabecalhoParcelas();

    // Lays out the orders of the open Q_Relatorio. Marks nothing.
    ProducaoDocumento Gera();
    // Fills key list chave per year with the orders' numbers and lays them all out in one
    // document, by year, number. An order without approved items is not laid out, nor asked of
    // antes.
    ProducaoDocumento GeraOrdens(const std::vector<OrdemDocumento>& ordens, int chave = 1, const Etapa& antes = {});
    // Calls AtualizarOrdemCompra for each order of a production.
    void MarcaEnviadas(const ProducaoDocumento& producao);

    // Writes a production to a PDF file, then marks its orders as sent. A failed write raises
    // and marks nothing. Gives the number of orders written (0: nothing to write, no file).
    int GravaPdf(const ProducaoDocumento& producao, const QString& caminho);

    // The headings of the installment block and the column its first heading shows.
    const QString& tituloParcela1() const { return parcelas_.titulo1; }
    const QString& campoParcela1() const { return parcelas_.campo1; }
    const QString& tituloParcela2() const { return parcelas_.titulo2; }

private:
    struct Contexto;
    Contexto contexto();
    // Lays the orders of the open Q_Relatorio out after what ctx holds already.
    void produz(Contexto& ctx);
    ProducaoDocumento finaliza(Contexto& ctx);
    const std::optional<QImage>& logo();

    bool logoLido_ = false;
    std::optional<QImage> logo_;
    documento::CabecalhoParcelas parcelas_;
};

// The plain marking: the update block on the module's connection, which commits it.
void marcaOrdemEnviada(double Numero, double Ano);

}  // namespace orders
