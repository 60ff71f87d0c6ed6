/*
 * Turns the order texts into keys, checks each one in the database and only then has
 * OrdemCompraDocumento produce the orders and write them to a single PDF. Because the checks
 * finish before production starts, one bad order stops the whole run.
 */
#include "documento_pdf.h"

#include "ordem_compra_documento.h"

#include "module/helper_query.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"

#include <QRegularExpression>

namespace orders {
namespace {

OrdemDocumento leOrdem(const QString& texto)
{
    // Spaces around the parts are accepted: " 2025 / 57 " gives year 2025 and number 57.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{4})\\s*/\\s*(\\d{1,10})\\s*$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        throw erp::Error(QStringLiteral("Ordem de compra inválida: \"%1\" (use ANO/NÚMERO, por exemplo 2025/57).").arg(texto));
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

// Raises when the order does not exist or has no approved item.
void confereOrdem(const OrdemDocumento& o)
{
    erp::Query q(&erp::mainConnection());
    // The outer join keeps an order without approved items as one row with count 0, as COUNT skips
    // the null ID. The GROUP BY makes a missing order give no row, where a plain COUNT would still
    // give 0.
    q.setSql(QStringList{
        QStringLiteral("SELECT COUNT(I.ID_ITEM_COMPRA) APROVADOS"),
        QStringLiteral("  FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.ITEM_COMPRA I"),
        QStringLiteral(" WHERE O.ANO_ORDEM_COMPRA = :ANO AND O.NUMERO_ORDEM_COMPRA = :NUMERO"),
        QStringLiteral("   AND I.ANO_ORDEM_COMPRA (+) = O.ANO_ORDEM_COMPRA"),
        QStringLiteral("   AND I.NUMERO_ORDEM_COMPRA (+) = O.NUMERO_ORDEM_COMPRA"),
        QStringLiteral("   AND I.APROVADO (+) = 1"),
        QStringLiteral(" GROUP BY O.ANO_ORDEM_COMPRA")});
    q.paramByName(QStringLiteral("ANO")).setAsFloat(o.ano);
    q.paramByName(QStringLiteral("NUMERO")).setAsFloat(o.numero);
    q.open();
    const QString nome = QStringLiteral("%1/%2").arg(qint64(o.ano)).arg(qint64(o.numero));
    if (q.isEmpty())
        throw erp::Error(QStringLiteral("Ordem de compra %1 não encontrada.").arg(nome));
    if (q.field(0).asInteger() == 0)
        throw erp::Error(QStringLiteral("Ordem de compra %1 não tem itens aprovados.").arg(nome));
}

}  // namespace

int gravaDocumentoPdf(const QString& caminho, const QStringList& ordens, bool marcaEnviadas)
{
    if (ordens.isEmpty())
        throw erp::Error(QStringLiteral("Nenhuma ordem de compra informada."));
    std::vector<OrdemDocumento> chaves;
    for (const QString& texto : ordens) {
        chaves.push_back(leOrdem(texto));
        confereOrdem(chaves.back());
    }
    OrdemCompraDocumento documento;
    // Without this callback the production has nothing to mark the orders with.
    if (!marcaEnviadas)
        documento.AtualizarOrdemCompra = nullptr;
    const ProducaoDocumento producao = documento.GeraOrdens(chaves);
    return documento.GravaPdf(producao, caminho);
}

}  // namespace orders
