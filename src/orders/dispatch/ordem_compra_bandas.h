#pragma once
// The bands of the purchase order document, composed from the current rows of its queries:
// the order header (repeated on each page of the order), the item line, the requisition
// block, the order footer and the page footer. Sizes in millimetres, type sizes in points.

#include "platform/report/report_band.h"

#include <QImage>
#include <QString>
#include <optional>

namespace erp {
class Query;
}

namespace orders::documento {

// The installment block's headings and the column its first heading shows, as the company's
// parameters of an order ask for them.
struct CabecalhoParcelas {
    QString titulo1 = QStringLiteral("Data Vencimento");
    QString campo1 = QStringLiteral("DATA_VENCIMENTO");
    QString titulo2 = QStringLiteral("Valor Parcela");
    static CabecalhoParcelas de(const QString& imprimePrazo, qint64 formatoCondicao);
};

// What the production decided before the bands are built.
struct Regras {
    std::optional<QImage> logo;
    QString rotuloTotal = QStringLiteral("Total:");
    bool mostraSolicitacoes = true;
    QString mascaraCnpj;
    QString rotuloEmpenho = QStringLiteral("Empenho:");
    CabecalhoParcelas parcelas;
};

// The mask of state registrations.
inline const QString kMascaraIE = QStringLiteral("000.000.000.000;0;");

// Order header: company, title, supplier, payment, delivery and the item table's heading.
erp::report::Band cabecalho(double largura, const erp::Query& relatorio, erp::Query& parcelas, const Regras& regras);
// One item line; seq is its position in the order.
erp::report::Band item(double largura, const erp::Query& relatorio, int seq);
// One requisition of the item, with its remark line when it has one.
erp::report::Band solicitacao(double largura, const erp::Query& solicitacoes, const Regras& regras);

// The conditions block the footer prints.
enum class Bloco { Especial, Geral, Aprovacao };
struct Rodape {
    std::optional<QString> somaQuantidade;  // sum and unit, when every item has one unit
    bool especial = false;
    bool geral = false;
    bool aprovacao = false;
};
erp::report::Band rodape(double largura, const erp::Query& relatorio, const Rodape& rodape, erp::Query& condicoesFE,
                         erp::Query& condicoesF, erp::Query& obs, const Regras& regras);

// Page footer of every page: the software, the user and when the document was produced.
inline constexpr double kAlturaRodapePagina = 6.0;
erp::report::Band rodapePagina(double largura, const QString& usuario, const QString& emissao);

}  // namespace orders::documento
